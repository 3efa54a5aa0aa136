// The saved-builds part of the build scene (main_scene_saves.cpp).
#pragma once

namespace tess {

class Runtime;
class Object;
class GameManager;

// The save panel, the delete confirmation, the button that opens the panel, and the list
// entry template "ButtonScene" (registered once per runtime).
void addSavedBuilds(Runtime& rt, Object& canvas, GameManager& gm);

}  // namespace tess
