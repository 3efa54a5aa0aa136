// Everything the app registers before its first scene, and the start-up that the windowed
// game and the automation mode share.
#pragma once

#include <functional>
#include <iosfwd>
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

// Answers automation commands line by line on standard output until the input ends or
// `stop` says so.
void answerCommands(Automation& automation, std::istream& in, const std::function<bool()>& stop);

}  // namespace tess
