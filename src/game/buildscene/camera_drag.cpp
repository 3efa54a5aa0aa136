#include "game/buildscene/camera_drag.h"

#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {

void CameraDrag::onUpdate() {
  Object* view = buildView.get();
  Object* surface = area.get();
  const bool cameraView = view && !view->activeSelf();
  if (surface && surface->activeSelf() != cameraView) surface->setActive(cameraView);
  if (!cameraView || !surface) {
    pointer_ = -1;
    return;
  }
  const Input& input = runtime().input();
  for (const PointerChange& ch : input.pointerChanges()) {
    if (ch.down && pointer_ < 0 && startsOnArea(ch.position)) {
      pointer_ = ch.pointer;
      last_ = ch.position;
    } else if (!ch.down && ch.pointer == pointer_) {
      turnTo(ch.position);
      pointer_ = -1;
    }
  }
  if (pointer_ >= 0) turnTo(input.pointerPosition(pointer_));
}

// On the surface itself, not on a button that stands on it.
bool CameraDrag::startsOnArea(Vec2 screen) const {
  const Object* surface = area.get();
  const auto hits = runtime().uiRaycast(screen);
  if (hits.empty()) return false;
  for (const Object* o = hits.front(); o; o = o->parent()) {
    if (o->get<Button>()) return false;
    if (o == surface) return true;
  }
  return false;
}

// The scene follows the finger: a drag to the right turns the view to the left.
void CameraDrag::turnTo(Vec2 screen) {
  const float dx = screen.x - last_.x;
  last_ = screen;
  if (dx == 0) return;
  object().setRotation(yawRotation(-dx * degreesPerPixel) * object().rotation());
}

}  // namespace tess
