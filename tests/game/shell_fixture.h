// The app as a user starts it: the real content and scenes, a real SQLite store in a
// temporary folder that outlives a restart, recording audio and links, the menu first.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/game_content.h"
#include "engine/automation.h"
#include "engine/recording_services.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "temp_folder.h"

namespace tess {

class ShellApp : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  static inline const std::string kOk = "{\"ok\":true}";

  ~ShellApp() override {
    automation.reset();
    rt.reset();  // the store closes before its folder goes
  }

  // Starts the app (again) on the same store, in `scene`, and runs the first frame.
  void launch(const std::string& scene = "LoginScene") {
    automation.reset();
    rt.reset();
    RuntimeConfig config;
    std::string error;
    config.settings = openSqliteSettings((folder_ / "settings.db").string(), &error);
    if (!config.settings) throw std::runtime_error("store: " + error);
    config.audio = audio = std::make_shared<RecordingAudioDevice>();
    config.services.links = links = std::make_shared<RecordingLinkOpener>();
    config.randomSeed = 777;
    rt = std::make_unique<Runtime>(std::move(config));
    content = registerContent(*rt);
    rt->loadSceneNow(scene);
    automation = std::make_unique<Automation>(*rt, kFrame);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame(kFrame);
  }
  void advance(float seconds) { frames(int(seconds / kFrame + 0.5f)); }
  std::string run(const std::string& line) { return automation->execute(line); }
  void press(const std::string& name) { ASSERT_EQ(run("press " + name), kOk) << name; }

  Settings& store() { return rt->settings(); }
  bool consentShown() {
    Object* p = rt->find("panelPolicy");
    return p != nullptr;
  }
  std::string ageLabel() {
    Object* o = rt->find("txtage");
    return o && o->get<Text>() ? o->get<Text>()->text : "<none>";
  }

  std::unique_ptr<Runtime> rt;
  std::shared_ptr<const GameContent> content;
  std::shared_ptr<RecordingAudioDevice> audio;
  std::shared_ptr<RecordingLinkOpener> links;
  std::unique_ptr<Automation> automation;

 private:
  TempFolder temp_{"tess_shell"};
  std::filesystem::path folder_ = temp_.path();
};

}  // namespace tess
