/*
 * Plays the game without a window, driven by automation commands from the script file or standard
 * input, and returns 2 when the script or the game cannot be started.
 */
#include "app/headless.h"

#include <fstream>
#include <iostream>

#include "app/game_setup.h"
#include "engine/automation.h"

namespace tess {

int runHeadless(const AppOptions& options) {
  std::ifstream file;
  // Comes before startGame, so an unreadable script ends the run before the store is opened.
  if (!options.script.empty() && !openScript(options.script, file)) return 2;
  std::istream& in = options.script.empty() ? std::cin : file;

  std::string error;
  auto rt = startGame(options, RuntimeConfig{}, &error);
  if (!rt) {
    std::cerr << "tessellon: " << error << "\n";
    return 2;
  }
  Automation automation(*rt, options.dt);
  return answerCommands(automation, in, [&] { return rt->quitRequested(); });
}

}  // namespace tess
