// The saved-builds list in the save panel (each entry with its build's picture), deletion
// with its confirmation, the entry buttons, and the registration of every saved-build
// operation.
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "engine/ui.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_state.h"
#include "game/saves/build_pictures.h"
#include "game/saves/build_shelf.h"
#include "game/saves/build_text.h"
#include "game/saves/saved_list.h"
#include "game/saves/scene_buttons.h"

namespace tess {

namespace {

constexpr float kFirstEntryY = 148.4f;
constexpr float kEntryYOffset = 185;
constexpr float kEntryXOffset = 220;
constexpr float kEntryPitch = 60;

// The build named on the entry whose button was just pressed: the first text of the
// button's parent, the entry's root.
Text* pressedEntryName(const Runtime& rt) {
  Object* pressed = rt.selectedUI();
  Object* entry = pressed ? pressed->parent() : nullptr;
  return entry ? entry->getInChildren<Text>() : nullptr;
}

// The entry's picture when its build has one, else the plain placeholder under it.
void showPicture(Runtime& rt, Object& entry, const std::string& build) {
  for (Object* c : entry.children()) {
    Object* shown = c->name() == kEntryPictureFrame ? c->child(0) : nullptr;
    Image* image = shown ? shown->get<Image>() : nullptr;
    if (!image) continue;
    const Rect drawn = rt.screenRect(*shown);
    image->picture =
        storedBuildPicture(rt, build, {int(std::ceil(drawn.w)), int(std::ceil(drawn.h))});
    shown->setActive(image->picture != nullptr);
  }
}

GameManager* sceneManager(const Runtime& rt) {
  Object* m = rt.findWithTag(tags::kManager);
  return m ? m->get<GameManager>() : nullptr;
}

// Adds the component's TaskOnClick to the button on its own object.
template <class T>
void listenToOwnButton(T& self) {
  Button* b = self.object().template get<Button>();
  if (!b) return;
  ComponentRef<T> ref(&self);
  b->addListener([ref] {
    if (T* t = ref.get()) t->TaskOnClick();
  });
}

// The entries standing in the list now (the panel may be closed: they are found even when
// inactive), in the order they were made.
std::vector<Object*> standingEntries(const Object& content) {
  std::vector<Object*> out;
  for (Object* c : content.children())
    if (c->compareTag(tags::kSavedEntry) && !c->destroyRequested()) out.push_back(c);
  return out;
}

Text& entryLabel(const Object& entry) {
  Text* label = entry.getInChildren<Text>();
  if (!label) throw std::runtime_error("the list entry has no text");
  return *label;
}

}  // namespace

namespace saves {

void showSavedList(GameManager& gm, std::string_view list, bool remake) {
  Runtime& rt = gm.runtime();
  Object* content = gm.scrollViewContent.get();
  std::vector<Object*> old = content ? standingEntries(*content) : std::vector<Object*>{};
  // Entries not kept go, whatever happens after.
  auto endUnkept = [&old] {
    for (Object* e : std::exchange(old, {}))
      if (e) e->destroy();
  };
  if (remake) endUnkept();
  try {
    const std::vector<std::string> names = listedBuilds(list);
    const Object* entryTemplate = rt.templateNamed("ButtonScene");
    const Vec3 here = gm.object().localPosition();
    float startposY = kFirstEntryY;
    for (const std::string& name : names) {
      if (!entryTemplate || !content) throw std::runtime_error("no list entry template or list");
      Object* entry = nullptr;
      if (!remake) {
        auto kept = std::find_if(old.begin(), old.end(),
                                 [&](Object* e) { return e && entryLabel(*e).text == name; });
        if (kept != old.end()) entry = std::exchange(*kept, nullptr);
      }
      if (!entry) {
        entry = &rt.instantiate(*entryTemplate);
        entry->setTag(tags::kSavedEntry);
        entryLabel(*entry).text = name;
        showPicture(rt, *entry, name);
        entry->setParent(content, false);
      }
      entry->setLocalPosition({here.x - kEntryXOffset, startposY - kEntryYOffset, here.z});
      startposY -= kEntryPitch;
    }
    endUnkept();
    // The list's panel holds all its entries, so taps between them stay on the list.
    if (UIRect* rect = content ? content->get<UIRect>() : nullptr)
      rect->size.y = std::max(rect->size.y, kFirstEntryY - startposY + kEntryYOffset);
  } catch (const std::exception&) {
    endUnkept();
    rt.log().write("ShowSavedScenes error.");
  }
}

}  // namespace saves

void BuildShelf::showList() {
  saves::showSavedList(gm_, gm_.runtime().settings().getText("SavedScenes"), true);
}

void BuildShelf::askDelete() {
  Text* name = pressedEntryName(gm_.runtime());
  if (!name) return;
  toDelete_ = name->text;
  setPanelOpen(gm_.PanelDelete, true);
}

void BuildShelf::closeDelete() { setPanelOpen(gm_.PanelDelete, false); }

void BuildShelf::deleteAsked() {
  Runtime& rt = gm_.runtime();
  try {
    // Read and written in one transaction, so that a save by another game meanwhile stays
    // listed.
    std::string result;
    const bool stored = rt.settings().update([&](const Settings& now) {
      result = saves::withoutBuild(now.getText("SavedScenes"), toDelete_);
      // The build's text stays; its picture goes with the entry, in the same transaction.
      std::vector<SettingsWrite> writes{{"SavedScenes", result}};
      if (!toDelete_.empty()) writes.push_back({saves::pictureKey(toDelete_), {}});
      return std::optional(std::move(writes));
    });
    if (!stored) throw std::runtime_error("the store refused the list");
    gm_.CloseDeleteUyari();
    saves::showSavedList(gm_, result, false);
  } catch (const std::exception&) {
    rt.log().write("DeleteScene error.");
  }
}

void SceneButtonLoad::onCreate() { listenToOwnButton(*this); }
void SceneButtonLoad::TaskOnClick() {
  if (GameManager* gm = sceneManager(runtime())) gm->LoadScene();
}

void SceneButtonDelete::onCreate() { listenToOwnButton(*this); }
void SceneButtonDelete::TaskOnClick() {
  if (GameManager* gm = sceneManager(runtime())) gm->ShowDeleteUyari();
}

void DeleteQuestion::onUpdate() {
  Text* text = object().get<Text>();
  GameManager* gm = sceneManager(runtime());
  if (!text || !gm) return;
  std::string question =
      "Delete " + (gm->buildToDelete().empty() ? "this build" : gm->buildToDelete()) + "?";
  if (text->text != question) text->text = std::move(question);
}

void SavedListScroll::ScrollUp() { scrollTo(row_ - 1); }
void SavedListScroll::ScrollDown() { scrollTo(row_ + 1); }

void SavedListScroll::scrollTo(int row) {
  Object* list = content.get();
  if (!list) return;
  const int entries = int(standingEntries(*list).size());
  row_ = std::clamp(row, 0, std::max(0, entries - visible));
  const Vec3 p = list->localPosition();
  list->setLocalPosition({p.x, float(row_) * step, p.z});
}

void registerSavesOperations(Operations& ops) {
  ops.add<SceneButtonLoad>("TaskOnClick", &SceneButtonLoad::TaskOnClick);
  ops.add<SceneButtonDelete>("TaskOnClick", &SceneButtonDelete::TaskOnClick);
  ops.add<SavedListScroll>("ScrollUp", &SavedListScroll::ScrollUp);
  ops.add<SavedListScroll>("ScrollDown", &SavedListScroll::ScrollDown);
}

}  // namespace tess
