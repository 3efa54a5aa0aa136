// The build scene's camera view: the build controls hide, a back button and the picture
// button show, and the view is looked around by dragging (the rig) or with the arrow keys
// (the camera's orbit).
#pragma once

namespace tess {

class Object;
class Runtime;
class GameManager;

// `buildCanvas` is the canvas of the build controls, hidden while camera view is on.
void addCameraView(Runtime& rt, GameManager& gm, Object& buildCanvas);

}  // namespace tess
