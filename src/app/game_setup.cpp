/*
 * Turns the command line's options into a running game and feeds automation lines through it. The
 * store is opened first, since the config that carries it is moved into the Runtime; content is
 * registered next, and only then is the scene chosen, checked and loaded. Commands are read one
 * bounded line at a time, with answers going to standard output and diagnostics to standard error.
 */
#include "app/game_setup.h"

#include <filesystem>
#include <iostream>
#include <string>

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
  // The runtime's own log does not exist until the store is open, so the store's lines wait here
  // and are copied over after construction.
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
    // A conflicting --scene has been refused by now, and the request is made before loadSceneNow
    // starts the build scene.
    if (!requestSavedBuild(rt->settings(), options.openBuild, error)) return nullptr;
    scene = buildScene;
  }
  if (!rt->hasScene(scene)) {
    if (error) *error = "unknown scene " + scene;
    return nullptr;
  }
  rt->loadSceneNow(scene);
  return rt;
}

bool openScript(const std::string& path, std::ifstream& in) {
  // With an error code, a missing path does not throw here; it falls through to the open below,
  // which reports it.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    std::cerr << "tessellon: " << path << " is a folder, not a script\n";
    return false;
  }
  in.open(path, std::ios::binary);
  if (in) return true;
  std::cerr << "tessellon: cannot read " << path << "\n";
  return false;
}

namespace {

enum class LineRead { Line, End, TooLong };

// One line without its newline; the last line may lack one. A line longer than the limit
// is not read on: input without newlines (a device, a binary file) must not fill memory.
LineRead readCommandLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    // The text "a\nb" gives Line, Line, End; a blank line is a Line, so it does not end the input.
    if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
    if (c == '\n') return LineRead::Line;
    // Tested before the byte is added: a line of exactly kMaxCommandLine bytes still passes, and
    // one byte more stops the reading.
    if (line.size() == kMaxCommandLine) return LineRead::TooLong;
    line.push_back(char(c));
  }
}

}  // namespace

int answerCommands(Automation& automation, std::istream& in, const std::function<bool()>& stop) {
  std::string line;
  // Asked before each read, so a command that quits still gets its answer printed and no further
  // line is waited for.
  while (!stop()) {
    const LineRead read = readCommandLine(in, line);
    if (read == LineRead::End) break;
    if (read == LineRead::TooLong) {
      std::cout << R"({"error":"a line longer than )" << kMaxCommandLine
                << R"( bytes: the commands stop here"})"
                << "\n"
                << std::flush;
      std::cerr << "tessellon: a command line longer than " << kMaxCommandLine
                << " bytes; stopped reading\n";
      return 2;
    }
    std::string answer = automation.execute(line);
    if (!answer.empty()) std::cout << answer << "\n" << std::flush;
  }
  return 0;
}

}  // namespace tess
