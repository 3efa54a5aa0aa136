/*
 * Brings up a runtime ready for its first frame and feeds it automation commands. startGame opens
 * the store, creates the runtime around it, registers the content and then loads the scene, in
 * that order because each step uses the one before.
 */
#include "app/game_setup.h"

#include <iostream>

#include "app/store.h"
#include "content/game_content.h"
#include "content/scenes/demo_scene.h"
#include "engine/automation.h"
#include "game/saves/saved_builds.h"
#include "game/shell/scene_names.h"

namespace tess {

void registerGame(Runtime& rt) {
  registerContent(rt);
  registerDemoScene(rt);
}

std::string firstScene() { return kMenuScene; }

std::unique_ptr<Runtime> startGame(const AppOptions& options, RuntimeConfig config,
                                   std::string* error) {
  // The store is opened before the runtime and its log exist, so its messages are collected here
  // and copied over below.
  Log early;
  config.settings = openStore(options.dataDir, &early);
  // Screenshots and exports go to the same data folder as the store.
  if (config.services.dataDir.empty()) config.services.dataDir = options.dataDir;
  auto rt = std::make_unique<Runtime>(std::move(config));
  for (auto& l : early.lines()) rt->log().write(l);
  registerGame(*rt);
  std::string scene = options.scene.empty() ? firstScene() : options.scene;
  if (!options.openBuild.empty()) {
    const std::string buildScene = "MainScene";
    if (!options.scene.empty() && options.scene != buildScene) {
      if (error) *error = "--open-build opens the build scene, not " + options.scene;
      return nullptr;
    }
    // The request is left in the settings before the build scene loads.
    if (!requestSavedBuild(rt->settings(), options.openBuild, error)) return nullptr;
    scene = buildScene;
  }
  // Scene names are known after registerGame, so this check cannot move above it.
  if (!rt->hasScene(scene)) {
    if (error) *error = "unknown scene " + scene;
    return nullptr;
  }
  rt->loadSceneNow(scene);
  return rt;
}

void answerCommands(Automation& automation, std::istream& in, const std::function<bool()>& stop) {
  std::string line;
  // stop is asked before each read, so no further line is taken from the input once it says yes.
  while (!stop() && std::getline(in, line)) {
    std::string answer = automation.execute(line);
    if (!answer.empty()) std::cout << answer << "\n" << std::flush;
  }
}

}  // namespace tess
