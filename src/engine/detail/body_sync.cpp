#include "engine/detail/body_sync.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/camera.h"
#include "engine/detail/hooks.h"
#include "engine/detail/runtime_core.h"
#include "engine/material.h"
#include "engine/physics.h"

namespace tess::detail {

namespace {
// A build this large leaves the heap full of the room its loading used: give the free pages
// back to the system once its bodies are in.
constexpr std::size_t kReturnFreeMemoryFrom = 5000;

void returnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
}  // namespace

void BodySync::bodyCreated(Body& b) {
  // Settings made right after adding the component (motion, mass, boxes) still count.
  pending_.emplace_back(&b);
}

void BodySync::bodyDestroyed(Body& b) {
  // A body still waiting in pending_ has no id yet, so physics holds nothing to remove.
  if (b.id_ == kNoBody) return;
  if (bulk_)
    bulkRemoved_.push_back(b.id_);
  else
    core_.physics->remove(b.id_);
  bodies_.erase(b.id_);
  b.id_ = kNoBody;
}

void BodySync::endBulkRemoval() {
  bulk_ = false;
  // The ids that bodyDestroyed gathered while bulk_ was set go to physics in one call.
  core_.physics->remove(bulkRemoved_);
  bulkRemoved_.clear();
}

void BodySync::poseChanged(Object& o) {
  o.poseQueued_ = true;
  moved_.emplace_back(&o);
}

Body* BodySync::bodyOf(BodyId id) const {
  auto it = bodies_.find(id);
  return it == bodies_.end() ? nullptr : it->second;
}

void BodySync::registerPending() {
  if (pending_.empty()) return;
  // Swapped with a list kept for the purpose, so that neither loses its room.
  std::swap(pending_, pendingScratch_);
  std::vector<Body*> joining;
  {
    std::vector<BodyDef> defs;
    for (auto& ref : pendingScratch_)
      if (Body* b = ref.get(); b && !b->object().removed_ && b->id_ == kNoBody) {
        joining.push_back(b);
        defs.push_back(defOf(*b));
      }
    // All together: a build that opens brings thousands, which the world takes in one pass.
    const std::vector<BodyId> ids = core_.physics->add(defs);
    for (std::size_t i = 0; i < joining.size(); ++i) {
      Body& b = *joining[i];
      b.id_ = ids[i];
      b.syncedVersion_ = b.object().poseVersion();
      bodies_[b.id_] = &b;
    }
  }
  pendingScratch_.clear();
  if (joining.size() >= kReturnFreeMemoryFrom) {
    // The lists that took them keep the room of a few only.
    pendingScratch_.shrink_to_fit();
    pending_.shrink_to_fit();
    returnFreeMemory();
  }
}

BodyDef BodySync::defOf(const Body& b) const {
  const Object& o = b.object();
  BodyDef def;
  if (b.boxes) def.boxes = *b.boxes;
  if (def.boxes.empty()) {
    Aabb local{Vec3(-0.5f), Vec3(0.5f)};
    if (auto* r = o.get<Renderer>(); r && r->mesh != kNoMesh) local = core_.meshes.bounds(r->mesh);
    def.boxes.push_back({local.center(), local.size() * 0.5f});
  }
  def.mass = b.mass;
  def.motion = b.motion;
  def.lockRotation = b.freezeRotation;
  def.lockHorizontal = b.freezeHorizontal;
  def.solidFloor = b.solidFloor;
  def.position = o.position();
  def.rotation = o.rotation();
  return def;
}

void BodySync::syncToPhysics() {
  registerPending();
  std::swap(moved_, movedScratch_);
  std::vector<Object*>& stack = stackScratch_;
  for (Handle& h : movedScratch_) {
    Object* root = h.get();
    if (!root) continue;
    // Cleared before the walk, marking the object as no longer waiting in the list.
    root->poseQueued_ = false;
    // A moved parent moves the bodies below it too.
    stack.assign(1, root);
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // Children are pushed even when this object has no body, since one may sit deeper down.
      for (Object* c : o->children_) stack.push_back(c);
      Body* b = o->get<Body>();
      if (!b || b->id_ == kNoBody) continue;
      std::uint64_t v = o->poseVersion();
      // A body reached twice, through its own entry and a moved parent's, is sent once.
      if (v == b->syncedVersion_) continue;
      core_.physics->setPose(b->id_, o->position(), o->rotation());
      b->syncedVersion_ = v;
    }
  }
  movedScratch_.clear();
}

void BodySync::syncFromPhysics() {
  for (BodyId id : core_.physics->movedBodies()) {
    Body* b = bodyOf(id);
    if (!b) continue;
    Object& o = b->object();
    if (o.parent()) continue;  // bodies are expected on root objects
    o.setWorldPoseFromPhysics(core_.physics->position(id), core_.physics->rotation(id));
  }
}

void BodySync::dispatchContacts() {
  for (const ContactStart& c : core_.physics->takeContactStarts()) {
    Body* a = bodyOf(c.a);
    Body* b = bodyOf(c.b);
    if (!a || !b) continue;
    // Handles, because a hook run by the first delivery may destroy either object; deliver looks
    // both up again.
    Handle ha(&a->object()), hb(&b->object());
    auto deliver = [&](const Handle& receiver, const Handle& other, Vec3 normal) {
      Object* r = receiver.get();
      Object* ot = other.get();
      if (!r || !ot) return;
      Contact contact{ot, c.point, normal};
      forEachCreated(
          core_.log, *r, "contactStart", [&](Component& comp) { comp.onContactStart(contact); },
          &other);
    };
    deliver(ha, hb, c.normalOnA);
    // The other side gets the opposite normal: (0, 1, 0) for a becomes (0, -1, 0) for b.
    deliver(hb, ha, -c.normalOnA);
  }
}

Object* BodySync::pick(Vec2 screen) {
  // Lets a body added since the last sync be hit; queued pose changes are not sent here.
  registerPending();
  Camera* cam = core_.rt.mainCamera();
  if (!cam) return nullptr;
  Ray ray = cam->screenRay(screen);
  // The direction is unit length, so farPlane is the ray's length in world units.
  auto hit = core_.physics->rayCast(ray.origin, ray.origin + ray.direction * cam->farPlane,
                                    [this](BodyId id) {
                                      Body* b = bodyOf(id);
                                      return b && b->pickable;
                                    });
  if (!hit) return nullptr;
  Body* b = bodyOf(hit->body);
  if (!b) return nullptr;
  Object& o = b->object();
  // An inactive object that is hit gives null; the search does not go on behind it.
  return o.activeInHierarchy() ? &o : nullptr;
}

}  // namespace tess::detail
