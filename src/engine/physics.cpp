#include "engine/physics.h"

#include "engine/detail/runtime_core.h"
#include "engine/object.h"

namespace tess {

void Body::onCreate() { detail::coreOf(runtime()).bodies.bodyCreated(*this); }

void Body::onDestroy() { detail::coreOf(runtime()).bodies.bodyDestroyed(*this); }

void Body::setKinematic(bool k) {
  if (k == kinematic() || motion == BodyMotion::Static) return;
  motion = k ? BodyMotion::Kinematic : BodyMotion::Dynamic;
  if (id_ != kNoBody) {
    PhysicsWorld& w = runtime().physics();
    // Keep the physics pose in step with the object before switching.
    w.setPose(id_, object().position(), object().rotation());
    syncedVersion_ = object().poseVersion();
    w.setKinematic(id_, k);
  }
}

Aabb Body::bounds() const {
  if (id_ != kNoBody) return runtime().physics().bounds(id_);
  Vec3 p = object().position();
  return {p, p};
}

}  // namespace tess
