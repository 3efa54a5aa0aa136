#include "game/bricks/fence_hold.h"

#include <algorithm>

#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/bricks/borders_control.h"

namespace tess {

namespace {

// The fence's colliders from its own pose (fences stand unrotated), valid before the
// physics world has seen them.
Aabb fenceBox(const Object& fence) {
  const Body* body = fence.get<Body>();
  const Vec3 at = fence.position();
  if (!body || !body->boxes || body->boxes->empty()) return {at, at};
  Aabb box{Vec3(1e30f), Vec3(-1e30f)};
  for (const BoxShape& b : *body->boxes)
    box.expand({at + b.center - b.halfExtents, at + b.center + b.halfExtents});
  return box;
}

// What a body takes up now, as drawn: moves set the object's pose before physics sees it.
Aabb extentOf(const Object& o) {
  if (const Renderer* r = o.get<Renderer>(); r && r->mesh != kNoMesh) return r->bounds();
  if (const Body* b = o.get<Body>()) return b->bounds();
  return {o.position(), o.position()};
}

// The fences of the build scene, by the names that give their sides (BordersControl).
constexpr const char* kFenceNames[] = {"Border1", "Border2", "Border3", "Border4"};

}  // namespace

void FenceHold::keepClear(Runtime& rt, Object& body) {
  for (const char* name : kFenceNames) {
    Object* fence = rt.find(name);
    const FenceHold* hold = fence ? fence->get<FenceHold>() : nullptr;
    if (!hold) continue;
    if (const float by = hold->overshoot(body); by > 0) hold->holdBack(body, by);
  }
}

void FenceHold::onContactStart(const Contact& contact) {
  if (!contact.other) return;
  Handle h(contact.other);
  if (std::find(touching_.begin(), touching_.end(), h) == touching_.end()) touching_.push_back(h);
}

float FenceHold::overshoot(const Object& body) const {
  const Vec3 inward = BordersControl::inwardOf(object().name());
  const int axis = inward.x != 0 ? 0 : 2;
  const float sign = inward[axis];
  const float face = sign > 0 ? fenceBox(object()).max[axis] : fenceBox(object()).min[axis];
  const Aabb b = extentOf(body);
  const float nearSide = sign > 0 ? b.min[axis] : b.max[axis];
  const float depth = sign * (face - nearSide);  // > 0: inside the fence
  return depth > 0 ? depth + clearance : 0;
}

void FenceHold::holdBack(Object& body, float by) const {
  body.setPosition(body.position() + BordersControl::inwardOf(object().name()) * by);
}

void FenceHold::onFixedUpdate() {
  for (const Handle& h : touching_) {
    Object* body = h.get();
    if (!body) continue;
    const float by = overshoot(*body);
    if (by > 0) holdBack(*body, by);
  }
  touching_.clear();
}

}  // namespace tess
