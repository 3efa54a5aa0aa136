// Command-line options of the tessellon binary.
#pragma once

#include <optional>
#include <string>

namespace tess {

struct AppOptions {
  bool help = false;
  bool headless = false;
  bool notifications = false;  // print the reminder schedule and quit
  std::string exportBuild;     // "" = none; else write this saved build to exportFile and quit
  std::string exportFile;
  std::string importFile;  // "" = none; else store this LDraw model as a new build and quit
  std::string dataDir;     // "" = the default data folder
  float dt = 1.f / 60.f;   // headless frame time
  std::string scene;       // "" = the first scene
  std::string script;      // "" = standard input
  std::string screenshot;  // windowed: save the window to this PNG and quit
  std::string openBuild;   // "" = none; else start in the build scene with this saved build
  float after = 1.f;       // ... after this many seconds
  int width = 1280, height = 720;
};

// Parses argv; returns nullopt and fills `error` for bad arguments.
std::optional<AppOptions> parseOptions(int argc, char** argv, std::string* error);
std::string usage();           // what --help prints; the README's block shows the same
std::string manPageOptions();  // the OPTIONS list of packaging/tessellon.6, in roff
std::string defaultDataDir();

}  // namespace tess
