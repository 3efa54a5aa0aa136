// The build scene over a real SQLite file in a fresh temporary folder, with helpers to work
// the save panel and its list the way a player does: by pressing the buttons on screen.
#pragma once

#include <stdlib.h>

#include <filesystem>

#include "build_fixture.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "saved_list_entries.h"
#include "temp_folder.h"

namespace tess {

// The file store, with a switch that makes every write fail as a full disk would.
class RefusableStore final : public Settings {
 public:
  explicit RefusableStore(std::unique_ptr<Settings> inner) : inner_(std::move(inner)) {}
  bool refuse = false;
  int getInt(const std::string& k) const override { return inner_->getInt(k); }
  std::string getText(const std::string& k) const override { return inner_->getText(k); }
  bool has(const std::string& k) const override { return inner_->has(k); }
  bool setInt(const std::string& k, int v) override { return !refuse && inner_->setInt(k, v); }
  bool setText(const std::string& k, const std::string& v) override {
    return !refuse && inner_->setText(k, v);
  }
  bool remove(const std::string& k) override { return !refuse && inner_->remove(k); }
  bool clear() override { return !refuse && inner_->clear(); }
  bool apply(const std::vector<SettingsWrite>& w) override { return !refuse && inner_->apply(w); }
  bool update(const Composer& compose) override { return !refuse && inner_->update(compose); }

 private:
  std::unique_ptr<Settings> inner_;
};

// Made before the runtime (a base class listed first), removed after it.
class StoreFolder {
 public:
  std::string dbPath() const { return (folder_ / "settings.db").string(); }
  RuntimeConfig storeConfig(Services services = {}, SqliteOptions options = {}) {
    SqliteOpening file = openSqliteStore(dbPath(), options);
    if (!file.store) throw std::runtime_error(file.error);
    auto store = std::make_unique<RefusableStore>(std::move(file.store));
    refusable_ = store.get();
    RuntimeConfig config;
    config.settings = std::move(store);
    config.services = std::move(services);
    return config;
  }

 protected:
  TempFolder temp_{"tess_saves"};
  std::filesystem::path folder_ = temp_.path();
  RefusableStore* refusable_ = nullptr;
};

class SavesScene : public StoreFolder, public BuildScene {
 protected:
  SavesScene() : BuildScene(storeConfig()) {}
  explicit SavesScene(Services services, SqliteOptions options = {})
      : BuildScene(storeConfig(std::move(services), options)) {}

  Settings& store() { return rt.settings(); }
  std::string text(const std::string& key) { return store().getText(key); }

  // A full click with the pointer over this very object (names repeat across entries).
  void click(const Object& o) {
    Rect r = rt.screenRect(o);
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    rt.input().queuePointer(0, centre, true);
    frames(1);
    rt.input().queuePointer(0, centre, false);
    frames(1);
  }
  void press(const std::string& name) { ASSERT_EQ(run("press " + name), "{\"ok\":true}") << name; }
  bool isActive(const std::string& name) {
    Object* o = find(name);
    return o && o->activeInHierarchy();
  }

  std::vector<Object*> entries() { return standingListEntries(rt); }
  std::vector<std::string> entryNames() {
    std::vector<std::string> names;
    for (Object* e : entries()) names.push_back(e->getInChildren<Text>()->text);
    return names;
  }
  Object& entryButton(const std::string& build, const std::string& button) {
    for (Object* e : entries())
      if (e->getInChildren<Text>()->text == build)
        for (Object* c : e->children())
          if (c->name() == button) return *c;
    throw std::runtime_error("no " + button + " on the entry of " + build);
  }

  // Opens the panel, saves, closes it again: one save, as a player makes it.
  void saveThroughPanel() {
    press("btnSaveMenu");
    press("buttonSave");
    press("btnSaveMenu");
  }
  // Spawns a kind as its catalogue entry does, steps it `steps` times forward so that the
  // next spawn keeps it.
  Object* place(int kind, int steps) {
    EXPECT_EQ(run("call GameManager.CreateBricks " + std::to_string(kind)), "{\"ok\":true}");
    frames(1);
    for (int i = 0; i < steps; ++i) press("ButtonForward");
    return selected();
  }
};

}  // namespace tess
