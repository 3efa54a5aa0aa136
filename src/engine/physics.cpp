/*
 * Reports a body's creation and destruction to the runtime, and passes kinematic switches and
 * bounds queries on to the physics world once the body has an id there.
 */
#include "engine/physics.h"

#include "engine/object.h"
#include "engine/runtime.h"

namespace tess {

std::unique_ptr<Component> Body::clone() const {
  auto b = std::make_unique<Body>(boxes, mass, kinematic_);
  b->isStatic = isStatic;
  b->freezeRotation = freezeRotation;
  b->freezeHorizontal = freezeHorizontal;
  b->pickable = pickable;
  b->solidFloor = solidFloor;
  return b;
}

void Body::onCreate() { runtime().onBodyCreated(*this); }

void Body::onDestroy() { runtime().onBodyDestroyed(*this); }

void Body::setKinematic(bool k) {
  if (k == kinematic_) return;
  kinematic_ = k;
  if (id_ != kNoBody) {
    PhysicsWorld& w = runtime().physics();
    // Keep the physics pose in step with the object before switching.
    w.setPose(id_, object().position(), object().rotation());
    syncedVersion_ = object().poseVersion();
    w.setKinematic(id_, k);
  }
}

// Without an id there is no physics body to ask, so the result is a zero-size box at the object's
// position.
Aabb Body::bounds() const {
  if (id_ != kNoBody) return runtime().physics().bounds(id_);
  Vec3 p = object().position();
  return {p, p};
}

}  // namespace tess
