#include "app/headless.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/game_setup.h"
#include "app/store.h"
#include "engine/automation.h"
#include "engine/runtime.h"

namespace tess {

int runHeadless(const AppOptions& options) {
  std::ifstream file;
  if (!options.script.empty()) {
    file.open(options.script);
    if (!file) {
      std::cerr << "tessellon: cannot read " << options.script << "\n";
      return 2;
    }
  }
  std::istream& in = options.script.empty() ? std::cin : file;

  RuntimeConfig config;
  Log early;
  config.settings = openStore(options.dataDir, &early);
  Runtime rt(std::move(config));
  for (auto& l : early.lines()) rt.log().write(l);
  registerGame(rt);
  std::string scene = options.scene.empty() ? firstScene() : options.scene;
  if (!rt.hasScene(scene)) {
    std::cerr << "tessellon: unknown scene " << scene << "\n";
    return 2;
  }
  rt.loadSceneNow(scene);
  Automation automation(rt, options.dt);
  std::string line;
  while (!rt.quitRequested() && std::getline(in, line)) {
    std::string answer = automation.execute(line);
    if (!answer.empty()) std::cout << answer << "\n" << std::flush;
  }
  return 0;
}

}  // namespace tess
