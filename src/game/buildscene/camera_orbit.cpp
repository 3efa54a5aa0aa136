// The camera orbit in quarter turns and the camera view.
#include "game/buildscene/camera_orbit.h"

#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_state.h"

namespace tess {

void CameraOrbit::start() {
  Runtime& rt = gm_.runtime();
  rig_ = rt.findWithTag(tags::kCameraRig);
  camera_ = rt.findWithTag(tags::kMainCamera);
  target_ = rt.findWithTag(tags::kOrbitTarget);
  canvas_ = rt.findWithTag(tags::kBuildCanvas);
}

// 90 is a whole number of steps, so the angle left lands on 0.
void CameraOrbit::step() {
  if (angleLeft_ == 0) return;
  Object* cam = camera_.get();
  Object* target = target_.get();
  if (!cam || !target) return;
  const float step = angleLeft_ > 0 ? -kStep : kStep;
  cam->rotateAround(target->position(), {0, 1, 0}, step);
  angleLeft_ += step;
}

void CameraOrbit::toggleView() {
  const bool buildView = panelOpen(canvas_);
  setPanelOpen(canvas_, !buildView);
  setPanelOpen(gm_.imgTakeShot, buildView);
  setPanelOpen(gm_.btnBack, buildView);
  setPanelOpen(gm_.btnCameraView, !buildView);
  if (!buildView) {
    if (Object* rig = rig_.get()) rig->setRotation(Quat(1, 0, 0, 0));
  }
}

}  // namespace tess
