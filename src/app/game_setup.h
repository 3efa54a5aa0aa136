// Everything the app registers before its first scene, and the start-up that the windowed
// game and the automation mode share.
#pragma once

#include <cstddef>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/runtime.h"

namespace tess {

class Automation;

// Meshes, templates and scenes.
void registerGame(Runtime& rt);
// The scene the app opens with.
std::string firstScene();

// A runtime with the stored settings of the data folder, the game registered and the first
// scene (--scene or the app's own) loaded; null with *error when that scene is unknown.
// `config` brings what the caller's platform adds (audio, screen size).
std::unique_ptr<Runtime> startGame(const AppOptions& options, RuntimeConfig config,
                                   std::string* error);

// Opens a --script file; false, having said why on stderr, for one that cannot be read or is
// a folder (which opens, then reads as nothing).
bool openScript(const std::string& path, std::ifstream& in);

// The longest command line read: room for a stored text of a large build.
inline constexpr std::size_t kMaxCommandLine = std::size_t(64) << 20;

// Answers automation commands line by line on standard output until the input ends or
// `stop` says so. 0, or 2 when a line ran past kMaxCommandLine (answered with an error, and
// nothing after it is read).
int answerCommands(Automation& automation, std::istream& in, const std::function<bool()>& stop);

}  // namespace tess
