#include "game/shell/showcase.h"

#include "engine/runtime.h"
#include "engine/tags.h"

namespace tess {

namespace {

// Face the focus, then step along the own right-hand direction: a circle at `speed`,
// tangent by tangent (so the radius creeps outward a little each frame).
void circleStep(Object& o, const Object& focus, float speed, float dt) {
  o.lookAt(focus.position());
  o.setPosition(o.position() + o.right() * (speed * dt));
}

}  // namespace

void BockRain::onUpdate() {
  Timer -= runtime().deltaTime();
  if (Timer > 0) return;
  if (ufo) {
    float x = float(runtime().random().range(kMinX, kMaxX));
    runtime().instantiate(*ufo, {x, kHeight, kDepth}, object().rotation());
  }
  Timer = kPeriod;  // the overshoot of the last frame is dropped
}

void Best360Rotate::onStart() { target = runtime().findWithTag(tags::kOrbitTarget); }

void Best360Rotate::onUpdate() {
  if (Object* t = target.get()) circleStep(object(), *t, kSpeed, runtime().deltaTime());
}

void RotateCam360::onUpdate() {
  if (Object* t = target.get()) circleStep(object(), *t, kSpeed, runtime().deltaTime());
}

void FallingBrick::onCreate() {
  Random& random = runtime().random();
  if (auto* r = object().get<Renderer>()) {
    if (!meshes.empty()) r->mesh = meshes[std::size_t(random.range(0, int(meshes.size())))];
    if (!colours.empty())
      r->setSharedMaterial(colours[std::size_t(random.range(0, int(colours.size())))]);
  }
  after(life, [this] { object().destroy(); });
}

}  // namespace tess
