// Everything the app registers before its first scene: meshes, templates and scenes.
#pragma once

#include <string>

namespace tess {
class Runtime;
void registerGame(Runtime& rt);
// The scene the app opens with.
std::string firstScene();
}  // namespace tess
