#include "game/buildscene/rotate_cam90.h"

#include "engine/runtime.h"

namespace tess {

namespace {
constexpr float kQuarterTurn = 90;
}  // namespace

// At most one key counts per frame, the left one first.
void RotateCam90::onUpdate() {
  const Input& input = runtime().input();
  const Object* view = onlyWhileShown.get();
  const bool listening = !onlyWhileShown || (view && view->activeInHierarchy());
  if (!listening) {
    // keys ignored; a turn already queued still ends on its quarter
  } else if (input.keyDown(Key::Left)) {
    targetAngle -= kQuarterTurn;
  } else if (input.keyDown(Key::Right)) {
    targetAngle += kQuarterTurn;
  }
  if (targetAngle != 0) Rotate();
}

// The same step as the build camera's orbit: 90 is a whole number of steps, so the angle
// lands on 0.
void RotateCam90::Rotate() {
  Object* centre = targetObject.get();
  if (!centre) return;
  const float step = targetAngle > 0 ? -rotationAmount : rotationAmount;
  object().rotateAround(centre->position(), {0, 1, 0}, step);
  targetAngle += step;
}

}  // namespace tess
