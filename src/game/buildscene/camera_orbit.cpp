// The camera orbit in quarter turns and the camera view.
#include "game/buildscene/game_manager.h"

namespace tess {

namespace {
constexpr float kQuarterTurn = 90.f;
}  // namespace

void GameManager::rotateCameraRight() { targetAngle += kQuarterTurn; }

void GameManager::rotateCameraLeft() { targetAngle += -kQuarterTurn; }

void GameManager::onFixedUpdate() {
  if (targetAngle != 0) Rotate();
}

// One fixed step of the orbit: 90 is a whole number of steps, so targetAngle lands on 0.
void GameManager::Rotate() {
  Object* cam = mainCamera.get();
  Object* target = targetObject.get();
  if (!cam || !target) return;
  const float step = targetAngle > 0 ? -rotationAmount : rotationAmount;
  cam->rotateAround(target->position(), {0, 1, 0}, step);
  targetAngle += step;
}

void GameManager::cameramode() {
  const bool buildView = isOpen(cnvs);
  setOpen(cnvs, !buildView);
  setOpen(imgTakeShot, buildView);
  setOpen(btnBack, buildView);
  setOpen(btnCameraView, !buildView);
  if (!buildView) {
    if (Object* rig = camerasetup.get()) rig->setRotation(Quat(1, 0, 0, 0));
  }
}

}  // namespace tess
