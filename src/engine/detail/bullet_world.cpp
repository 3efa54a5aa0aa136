// PhysicsWorld over Bullet: bodies, poses, kinds, steps, contacts and rays (the design is
// told in bullet_impl.h).
#include <cstddef>
#include <cstdlib>

#include "engine/detail/bullet_impl.h"

namespace tess {

namespace {
// Bullet's own aligned allocation pads every block by its alignment and a pointer, which
// puts each body, broadphase box and tree node of a large build in the next size of heap
// chunk; the heap already gives blocks aligned for any scalar, so most need no padding.
void* alignedAlloc(std::size_t size, int alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  // malloc already aligns for max_align_t, so a 16-byte request goes straight to it wherever that
  // type is 16-aligned.
  if (align <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100 bytes
  // at alignment 64 become 128.
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}
// free takes blocks from both malloc and aligned_alloc, so nothing has to record which branch
// served a block.
void alignedFree(void* memory) { std::free(memory); }

// Once, before the first world allocates anything: blocks must go back to their allocator.
void useHeapAlignment() {
  // A function-local static runs its initialiser once, even with several threads, so later worlds
  // leave the allocator alone.
  static const bool set = [] {
    btAlignedAllocSetCustomAligned(alignedAlloc, alignedFree);
    return true;
  }();
  (void)set;
}
}  // namespace

// The comma operator installs the allocator before make_unique runs, so Impl's own Bullet
// allocations already use it.
PhysicsWorld::PhysicsWorld(Vec3 gravity)
    : impl_((useHeapAlignment(), std::make_unique<Impl>(gravity))) {}
PhysicsWorld::~PhysicsWorld() = default;

// Fills in the record only; the caller must still pass the body to insert, as add does. Dynamic
// bodies and solid floors get a Bullet object here, while other bodies just keep their pose and
// surface values in the record.
Body& PhysicsWorld::Impl::make(const BodyDef& def) {
  assert(!def.boxes.empty() && "BodyDef needs at least one box in `boxes`");
  const BodyId id = nextId++;
  // Ids only grow: the new body goes at the end, without a walk down the tree of thousands.
  Body& body = bodies.emplace_hint(bodies.end(), id, Body{})->second;
  // With asserts compiled out, an empty list falls back to one default box.
  body.shape = shapeFor(def.boxes.empty() ? std::vector<BoxShape>{BoxShape{}} : def.boxes);
  // Bullet treats zero mass as immovable, so zero or negative values become 1.
  body.mass = def.mass > 0 ? def.mass : 1;
  body.isStatic = def.motion == BodyMotion::Static;
  body.solidFloor = body.isStatic && def.solidFloor;
  if (body.solidFloor) {
    floorIds.insert(id);
    floorsChanged();
  }

  body.id = id;
  body.lockRotation = def.lockRotation;
  body.lockHorizontal = def.lockHorizontal;
  const bool kinematic = def.motion == BodyMotion::Kinematic;
  if (def.motion == BodyMotion::Dynamic || body.solidFloor) {
    // On this path `kinematic` is false, since the motion is Dynamic or, for a solid floor,
    // Static.
    makeObject(body, kinematic, id, makeTransform(def.position, def.rotation), def.friction,
               def.restitution);
  } else {
    body.kinematic = kinematic;
    body.position = def.position;
    body.rotation = def.rotation;
    body.friction = def.friction;
    body.restitution = def.restitution;
  }
  return body;
}

// Builds a fresh Bullet object around the body's existing shape and does not add it to the world.
// setKinematic also uses it to switch kinds, so an object being replaced must be out of the world
// first: the world keeps plain pointers.
void PhysicsWorld::Impl::makeObject(Body& body, bool kinematic, BodyId id, const btTransform& pose,
                                    btScalar friction, btScalar restitution) {
  body.kinematic = kinematic && !body.isStatic;
  btCompoundShape* shape = body.shape->compound.get();
  if (body.isStatic || body.kinematic) {
    body.object.reset();
    body.object = RigidStore::Ptr(new btCollisionObject(), RigidStore::Give{&rigidStore});
    btCollisionObject& object = *body.object;
    object.setCollisionShape(shape);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    object.setFriction(friction);
    object.setRestitution(restitution);
    // Kinematic bodies carry the static flag too, so to Bullet both are immovable; only
    // `body.kinematic` tells them apart.
    object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(body.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, shape, inertia);
    // No motion state is given, so the starting pose has to come from here.
    info.m_startWorldTransform = pose;
    info.m_friction = friction;
    info.m_restitution = restitution;
    body.object.reset();
    body.object = rigidStore.make(info);
    btRigidBody& rigid = *body.rigid();
    if (body.lockRotation) rigid.setAngularFactor(btVector3(0, 0, 0));
    // The factor scales x and z impulses to zero, leaving only vertical movement.
    if (body.lockHorizontal) rigid.setLinearFactor(btVector3(0, 1, 0));
  }
  // The way back from a Bullet object to its body; the ray filter reads it.
  body.object->setUserIndex(static_cast<int>(id));
}

BodyId PhysicsWorld::add(const BodyDef& def) {
  Body& body = impl_->make(def);
  impl_->insert(body);
  return body.id;
}

// An unknown id is ignored. `body` refers into the map entry, so that entry is erased last, after
// the neighbours are woken and the id has left the other sets.
void PhysicsWorld::remove(BodyId id) {
  auto it = impl_->bodies.find(id);
  if (it == impl_->bodies.end()) return;
  Body& body = it->second;
  if (body.dormant())
    impl_->dormant.remove(body.dormantLeaf);
  else
    impl_->world().removeCollisionObject(body.object.get());
  impl_->wakeDynamicBodiesNear(body);
  impl_->dynamicIds.erase(id);
  if (body.solidFloor) {
    impl_->floorIds.erase(id);
    impl_->floorsChanged();
  }
  impl_->forget(id);
  impl_->bodies.erase(it);
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->find(id) != nullptr; }

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::setPose(BodyId id, Vec3 position, Quat rotation) {
  Body* body = impl_->find(id);
  if (!body) return;
  if (body->solidFloor) impl_->floorsChanged();
  impl_->wakeDynamicBodiesNear(*body);  // whatever rested on it at the old place
  if (body->dormant()) {
    body->position = position;
    body->rotation = rotation;
    // The box is computed from the stored pose, so the new pose must be written first.
    btDbvtVolume box = Impl::boxOf(*body);
    impl_->dormant.update(body->dormantLeaf, box);
    impl_->wakeDynamicBodiesNear(*body);
    return;
  }
  btCollisionObject& object = *body->object;
  const btTransform pose = makeTransform(position, rotation);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  if (btRigidBody* rigid = body->rigid()) {
    Impl::stop(*rigid);
    rigid->activate(true);
  }
  // Refreshes the broadphase box at once, so a ray cast before the next step finds the body at its
  // new place.
  impl_->world().updateSingleAabb(&object);
  impl_->wakeDynamicBodiesNear(*body);
}

// An unknown id gives the origin, which looks like a real position; use contains to tell them
// apart.
Vec3 PhysicsWorld::position(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? fromBt(Impl::poseOf(*body).getOrigin()) : Vec3(0);
}

Quat PhysicsWorld::rotation(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? fromBt(Impl::poseOf(*body).getRotation()) : Quat(1, 0, 0, 0);
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  Body* body = impl_->find(id);
  if (!body || body->isStatic || this->kinematic(id) == kinematic) return;
  if (body->dormant()) impl_->materialise(*body);
  const btCollisionObject& before = *body->object;
  // Pose, friction and restitution are copied out because makeObject destroys the object `before`
  // refers to. Velocity is not carried over.
  const btTransform pose = before.getWorldTransform();
  const btScalar friction = before.getFriction(), restitution = before.getRestitution();
  impl_->world().removeCollisionObject(body->object.get());
  impl_->makeObject(*body, kinematic, id, pose, friction, restitution);
  impl_->insert(*body);
}

bool PhysicsWorld::kinematic(BodyId id) const {
  const Body* body = impl_->find(id);
  return body && body->kinematic;
}

bool PhysicsWorld::isStatic(BodyId id) const {
  const Body* body = impl_->find(id);
  return body && body->isStatic;
}

void PhysicsWorld::step(float dt) {
  impl_->materialiseNearMoving(dt);
  // Zero substeps makes Bullet advance by exactly dt in one step, with no fixed-step remainder
  // carried over: 0.033 gives one step of 0.033.
  impl_->world().stepSimulation(dt, 0);
  impl_->keepOnFloors();
  impl_->collectContactStarts();
}

std::vector<BodyId> PhysicsWorld::movedBodies() const {
  std::vector<BodyId> moved;
  for (BodyId id : impl_->dynamicIds) {
    // Sleeping bodies are left out, while an active body is listed even if it stayed put. The
    // unchecked find relies on dynamicIds holding only live bodies that have a Bullet object.
    if (impl_->find(id)->object->isActive()) moved.push_back(id);
  }
  return moved;
}

std::vector<ContactStart> PhysicsWorld::takeContactStarts() {
  // Hands over the list and leaves an empty one, so each start is reported once.
  return std::exchange(impl_->pendingStarts, {});
}

namespace {
// The closest hit among the bodies a filter accepts.
struct FilteredClosestRay : btCollisionWorld::ClosestRayResultCallback {
  FilteredClosestRay(const btVector3& from, const btVector3& to,
                     const std::function<bool(BodyId)>& accept)
      : ClosestRayResultCallback(from, to), accept(accept) {}
  // Runs on broadphase candidates before the exact shape test, so `accept` may be asked about
  // bodies the ray then misses. An empty function accepts every body.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    if (!accept) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return accept(BodyId(object->getUserIndex()));
  }
  // Held by reference, so the caller's function must outlive the callback.
  const std::function<bool(BodyId)>& accept;
};
}  // namespace

std::optional<RayHit> PhysicsWorld::rayCast(Vec3 from, Vec3 to,
                                            const std::function<bool(BodyId)>& accept) const {
  // A ray of no length has no direction for Bullet to normalise.
  if (from == to) return std::nullopt;
  FilteredClosestRay result(toBt(from), toBt(to), accept);
  impl_->world().rayTest(toBt(from), toBt(to), result);
  // Shares `result` with the world's test, so the closest hit so far is known here. Dormant bodies
  // have no Bullet object to read an id from, hence the separate return value; kNoBody leaves the
  // world's hit standing.
  const BodyId dormantHit = impl_->rayTestDormant(toBt(from), toBt(to), accept, result);
  if (!result.hasHit()) return std::nullopt;
  // The last field is the fraction of the way along the ray: a hit 2.5 units into a 10-unit ray
  // gives 0.25.
  return RayHit{dormantHit != kNoBody ? dormantHit : idOf(*result.m_collisionObject),
                fromBt(result.m_hitPointWorld), result.m_closestHitFraction};
}

Aabb PhysicsWorld::bounds(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? Impl::worldBounds(*body) : Aabb{};
}

}  // namespace tess
