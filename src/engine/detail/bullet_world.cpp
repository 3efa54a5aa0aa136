// PhysicsWorld over Bullet (single precision). Placed bricks are kinematic and kept asleep
// so that a large build costs almost nothing per step; whatever moves is woken explicitly.
//
// Bodies that physics never moves (static and kinematic ones: the engine teleports
// kinematic bodies itself and gives them no velocity) are fixed bodies to Bullet and are
// "parked": they stay in the broadphase, where collisions, rays and wake-ups find them, but
// leave the world's list of collision objects, which Bullet walks whole every step (bounds,
// islands, activation). A step then costs what moves, not what stands.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/physics_world.h"

namespace tess {
namespace {

// Manifold points closer than this count as touching.
constexpr btScalar kTouchDistance = 0.001f;
// Dynamic bodies this close to a moved or changed body are woken so that nothing floats.
constexpr btScalar kWakeMargin = 0.05f;
// A body resting on a floor sinks into it by about the collision margin; deeper than this it
// is being pushed in.
constexpr float kFloorSink = 0.02f;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat fromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

btTransform makeTransform(Vec3 position, Quat rotation) {
  return btTransform(toBt(glm::normalize(rotation)), toBt(position));
}

bool isDynamic(const btCollisionObject& object) { return !object.isStaticOrKinematicObject(); }

BodyId idOf(const btCollisionObject& object) { return static_cast<BodyId>(object.getUserIndex()); }

using PairKey = std::pair<BodyId, BodyId>;  // lower id first

struct Body {
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> rigid;
  float mass = 1;
  bool isStatic = false;
  bool kinematic = false;
  bool solidFloor = false;
};

// Wakes every dynamic body whose broadphase box overlaps the queried one.
struct WakeDynamicBodies : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (object && isDynamic(*object)) object->activate(true);
    return true;
  }
};

// Bullet's world and what it stands on; made anew when most bodies leave at once.
struct BulletStack {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  explicit BulletStack(Vec3 gravity) {
    world.setGravity(toBt(gravity));
    // Sleeping bodies keep their broadphase boxes; setPose refreshes a moved one itself.
    world.setForceUpdateAllAabbs(false);
    // The tree of resting bodies is tidied by one pass a step, not by a share of its size:
    // a build of thousands would otherwise pay for hundreds of passes whenever it changes.
    broadphase.m_fupdates = 0;
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  Vec3 gravity;
  std::unique_ptr<BulletStack> stack = std::make_unique<BulletStack>(gravity);
  btDiscreteDynamicsWorld& world() { return stack->world; }
  btDbvtBroadphase& broadphase() { return stack->broadphase; }
  btCollisionDispatcher& dispatcher() { return stack->dispatcher; }

  std::map<BodyId, Body> bodies;
  std::set<BodyId> dynamicIds;
  std::set<BodyId> floorIds;
  BodyId nextId = 1;

  std::set<PairKey> touching;  // as of the last step
  std::vector<ContactStart> pendingStarts;

  explicit Impl(Vec3 g) : gravity(g) {}

  ~Impl() {
    for (auto& [id, body] : bodies) world().removeRigidBody(body.rigid.get());
  }

  Body* find(BodyId id) {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }
  const Body* find(BodyId id) const {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }

  static std::unique_ptr<btCompoundShape> buildShape(
      const std::vector<BoxShape>& defs, std::vector<std::unique_ptr<btBoxShape>>& boxes) {
    auto shape = std::make_unique<btCompoundShape>(true, static_cast<int>(defs.size()));
    for (const BoxShape& def : defs) {
      boxes.push_back(std::make_unique<btBoxShape>(toBt(def.halfExtents)));
      btTransform local = btTransform::getIdentity();
      local.setOrigin(toBt(def.center));
      shape->addChildShape(local, boxes.back().get());
    }
    return shape;
  }

  static Aabb childBounds(const btRigidBody& rigid, int child) {
    const auto& shape = static_cast<const btCompoundShape&>(*rigid.getCollisionShape());
    btVector3 lo, hi;
    const btTransform pose = rigid.getWorldTransform() * shape.getChildTransform(child);
    shape.getChildShape(child)->getAabb(pose, lo, hi);
    return {fromBt(lo), fromBt(hi)};
  }

  static int childCount(const btRigidBody& rigid) {
    return static_cast<const btCompoundShape&>(*rigid.getCollisionShape()).getNumChildShapes();
  }

  static Aabb worldBounds(const btRigidBody& rigid) {
    Aabb bounds{Vec3(INFINITY), Vec3(-INFINITY)};
    for (int i = 0; i < childCount(rigid); ++i) bounds.expand(childBounds(rigid, i));
    return bounds;
  }

  // The top of the floor under a point, if any floor lies under it.
  std::optional<float> floorTopUnder(float x, float z) const {
    std::optional<float> top;
    for (BodyId id : floorIds) {
      const btRigidBody& floor = *find(id)->rigid;
      for (int i = 0; i < childCount(floor); ++i) {
        const Aabb b = childBounds(floor, i);
        if (x >= b.min.x && x <= b.max.x && z >= b.min.z && z <= b.max.z)
          top = std::max(top.value_or(b.max.y), b.max.y);
      }
    }
    return top;
  }

  // Lifts dynamic bodies pressed into a floor back onto it, so that overlaps resolve upward.
  void keepOnFloors() {
    if (floorIds.empty()) return;
    for (BodyId id : dynamicIds) {
      btRigidBody& rigid = *find(id)->rigid;
      if (!rigid.isActive()) continue;
      const Aabb box = worldBounds(rigid);
      const Vec3 middle = box.center();
      const std::optional<float> top = floorTopUnder(middle.x, middle.z);
      if (!top || box.min.y >= *top - kFloorSink) continue;
      btTransform pose = rigid.getWorldTransform();
      pose.getOrigin() += btVector3(0, *top - box.min.y, 0);
      rigid.setWorldTransform(pose);
      rigid.setInterpolationWorldTransform(pose);
      btVector3 v = rigid.getLinearVelocity();
      if (v.y() < 0) rigid.setLinearVelocity(btVector3(v.x(), 0, v.z()));
      world().updateSingleAabb(&rigid);
    }
  }

  void wakeDynamicBodiesNear(const btRigidBody& rigid) {
    btVector3 lo, hi;
    rigid.getCollisionShape()->getAabb(rigid.getWorldTransform(), lo, hi);
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    WakeDynamicBodies wake;
    broadphase().aabbTest(lo - margin, hi + margin, wake);
  }

  static void stop(btRigidBody& rigid) {
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rigid.clearForces();
  }

  // Flags and mass for the body's kind; the body must be out of the world, since the
  // broadphase filter is chosen when it is added.
  void applyKind(Body& body, bool kinematic) {
    btRigidBody& rigid = *body.rigid;
    body.kinematic = kinematic && !body.isStatic;
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.isStatic || kinematic) flags |= btCollisionObject::CF_STATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    if (body.isStatic || kinematic) {
      rigid.setMassProps(0, btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      body.shape->calculateLocalInertia(body.mass, inertia);
      rigid.setMassProps(body.mass, inertia);
    }
    rigid.updateInertiaTensor();
    stop(rigid);
  }

  // Adds the body to the world asleep unless it is dynamic.
  void insert(Body& body) {
    btRigidBody& rigid = *body.rigid;
    world().addRigidBody(&rigid);
    if (isDynamic(rigid)) {
      rigid.forceActivationState(ACTIVE_TAG);
      rigid.activate(true);
      dynamicIds.insert(idOf(rigid));
    } else {
      rigid.forceActivationState(ISLAND_SLEEPING);
      dynamicIds.erase(idOf(rigid));
      park(rigid);
    }
    wakeDynamicBodiesNear(rigid);
  }

  // Takes a fixed body out of the list Bullet walks every step (see the top of this file).
  // Bullet's removal copes with a parked body: it finds no array slot and skips that part.
  void park(btRigidBody& rigid) {
    btCollisionObjectArray& objects = world().getCollisionObjectArray();
    const int at = rigid.getWorldArrayIndex();
    if (at < 0 || at >= objects.size() || objects[at] != &rigid) return;
    const int last = objects.size() - 1;
    objects.swap(at, last);
    objects.pop_back();
    if (at < objects.size()) objects[at]->setWorldArrayIndex(at);
    rigid.setWorldArrayIndex(-1);
    // What the island pass would have set for a fixed body.
    rigid.setIslandTag(-1);
    rigid.setCompanionId(-2);
  }

  // Most bodies leave (a scene reload): rather than take each out of Bullet's lists and
  // trees, drop the whole world and put the few that stay into a new one.
  void rebuildWithout(const std::vector<Body*>& leaving) {
    std::set<BodyId> gone;
    for (Body* body : leaving) gone.insert(idOf(*body->rigid));
    // Bullet frees a pair's algorithm and manifolds, and a body's broadphase proxy, only body
    // by body; the old world goes whole, so each is freed here in one pass.
    btOverlappingPairCache* pairs = broadphase().getOverlappingPairCache();
    btBroadphasePairArray& pairArray = pairs->getOverlappingPairArray();
    for (int i = 0; i < pairArray.size(); ++i)
      pairs->cleanOverlappingPair(pairArray[i], &dispatcher());
    for (auto& [id, body] : bodies) {
      if (btBroadphaseProxy* proxy = body.rigid->getBroadphaseHandle()) btAlignedFree(proxy);
      body.rigid->setBroadphaseHandle(nullptr);
      body.rigid->setWorldArrayIndex(-1);
    }
    stack.reset();
    stack = std::make_unique<BulletStack>(gravity);
    // Pairs between bodies that stay are still touching: no new contact starts for them.
    std::erase_if(touching, [&](const PairKey& k) { return gone.contains(k.first) || gone.contains(k.second); });
    std::erase_if(pendingStarts, [&](const ContactStart& c) { return gone.contains(c.a) || gone.contains(c.b); });
    dynamicIds.clear();
    for (BodyId id : gone) {
      floorIds.erase(id);
      bodies.erase(id);
    }
    for (auto& [id, body] : bodies) {
      body.rigid->setUserIndex2(0);
      insert(body);
    }
  }

  void forget(BodyId id) {
    std::erase_if(touching, [id](const PairKey& k) { return k.first == id || k.second == id; });
    std::erase_if(pendingStarts, [id](const ContactStart& c) { return c.a == id || c.b == id; });
  }

  void collectContactStarts() {
    std::set<PairKey> now;
    for (int i = 0; i < dispatcher().getNumManifolds(); ++i) {
      const btPersistentManifold& manifold = *dispatcher().getManifoldByIndexInternal(i);
      const btCollisionObject& body0 = *manifold.getBody0();
      const btCollisionObject& body1 = *manifold.getBody1();
      if (!isDynamic(body0) && !isDynamic(body1)) continue;
      for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        if (point.getDistance() >= kTouchDistance) continue;
        const BodyId id0 = idOf(body0), id1 = idOf(body1);
        const PairKey key = std::minmax(id0, id1);
        if (now.insert(key).second && !touching.contains(key)) {
          // m_normalWorldOnB points from body1 toward body0.
          const Vec3 normal0 = fromBt(point.m_normalWorldOnB);
          const Vec3 where =
              fromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
          pendingStarts.push_back(
              {key.first, key.second, where, key.first == id0 ? normal0 : -normal0});
        }
        break;
      }
    }
    touching = std::move(now);
  }
};

PhysicsWorld::PhysicsWorld(Vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add(const BodyDef& def) {
  assert(!def.boxes.empty() && "BodyDef needs at least one box in `boxes`");
  const BodyId id = impl_->nextId++;
  Body& body = impl_->bodies[id];
  body.shape = Impl::buildShape(def.boxes.empty() ? std::vector<BoxShape>{BoxShape{}} : def.boxes,
                                body.boxes);
  body.mass = def.mass > 0 ? def.mass : 1;
  body.isStatic = def.motion == BodyMotion::Static;
  body.solidFloor = body.isStatic && def.solidFloor;
  if (body.solidFloor) impl_->floorIds.insert(id);

  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.shape.get());
  info.m_startWorldTransform = makeTransform(def.position, def.rotation);
  info.m_friction = def.friction;
  info.m_restitution = def.restitution;
  body.rigid = std::make_unique<btRigidBody>(info);
  body.rigid->setUserIndex(static_cast<int>(id));
  if (def.lockRotation) body.rigid->setAngularFactor(btVector3(0, 0, 0));
  if (def.lockHorizontal) body.rigid->setLinearFactor(btVector3(0, 1, 0));
  impl_->applyKind(body, def.motion == BodyMotion::Kinematic);
  impl_->insert(body);
  return id;
}

void PhysicsWorld::remove(BodyId id) {
  Body* body = impl_->find(id);
  if (!body) return;
  impl_->world().removeRigidBody(body->rigid.get());
  impl_->wakeDynamicBodiesNear(*body->rigid);
  impl_->dynamicIds.erase(id);
  impl_->floorIds.erase(id);
  impl_->forget(id);
  impl_->bodies.erase(id);
}

void PhysicsWorld::remove(const std::vector<BodyId>& ids) {
  // Bullet removes a rigid body from its list of moving bodies by a linear search; sweep
  // that list once instead, then let each body leave the broadphase.
  constexpr int kLeaving = 1;
  std::vector<Body*> leaving;
  leaving.reserve(ids.size());
  for (BodyId id : ids)
    if (Body* body = impl_->find(id); body && body->rigid->getUserIndex2() != kLeaving) {
      body->rigid->setUserIndex2(kLeaving);
      leaving.push_back(body);
    }
  if (leaving.empty()) return;
  if (leaving.size() * 2 > impl_->bodies.size()) {
    impl_->rebuildWithout(leaving);
    return;
  }
  auto& moving = impl_->world().getNonStaticRigidBodies();
  int kept = 0;
  for (int i = 0; i < moving.size(); ++i)
    if (moving[i]->getUserIndex2() != kLeaving) moving[kept++] = moving[i];
  moving.resize(kept);
  std::set<BodyId> gone;
  for (Body* body : leaving) {
    impl_->world().btCollisionWorld::removeCollisionObject(body->rigid.get());
    gone.insert(idOf(*body->rigid));
  }
  std::erase_if(impl_->touching, [&](const PairKey& k) {
    return gone.contains(k.first) || gone.contains(k.second);
  });
  std::erase_if(impl_->pendingStarts,
                [&](const ContactStart& c) { return gone.contains(c.a) || gone.contains(c.b); });
  for (BodyId id : gone) {
    impl_->dynamicIds.erase(id);
    impl_->floorIds.erase(id);
    impl_->bodies.erase(id);
  }
  // Whatever stays and moves may have rested on what went.
  for (BodyId id : impl_->dynamicIds) impl_->find(id)->rigid->activate(true);
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->find(id) != nullptr; }

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::setPose(BodyId id, Vec3 position, Quat rotation) {
  Body* body = impl_->find(id);
  if (!body) return;
  btRigidBody& rigid = *body->rigid;
  impl_->wakeDynamicBodiesNear(rigid);  // whatever rested on it at the old place
  const btTransform pose = makeTransform(position, rotation);
  rigid.setWorldTransform(pose);
  rigid.setInterpolationWorldTransform(pose);
  Impl::stop(rigid);
  impl_->world().updateSingleAabb(&rigid);
  if (isDynamic(rigid)) rigid.activate(true);
  impl_->wakeDynamicBodiesNear(rigid);
}

Vec3 PhysicsWorld::position(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? fromBt(body->rigid->getWorldTransform().getOrigin()) : Vec3(0);
}

Quat PhysicsWorld::rotation(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? fromBt(body->rigid->getWorldTransform().getRotation()) : Quat(1, 0, 0, 0);
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  Body* body = impl_->find(id);
  if (!body || body->isStatic || this->kinematic(id) == kinematic) return;
  impl_->world().removeRigidBody(body->rigid.get());
  impl_->applyKind(*body, kinematic);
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
  impl_->world().stepSimulation(dt, 0);
  impl_->keepOnFloors();
  impl_->collectContactStarts();
}

std::vector<BodyId> PhysicsWorld::movedBodies() const {
  std::vector<BodyId> moved;
  for (BodyId id : impl_->dynamicIds) {
    if (impl_->find(id)->rigid->isActive()) moved.push_back(id);
  }
  return moved;
}

std::vector<ContactStart> PhysicsWorld::takeContactStarts() {
  return std::exchange(impl_->pendingStarts, {});
}

namespace {
// The closest hit among the bodies a filter accepts.
struct FilteredClosestRay : btCollisionWorld::ClosestRayResultCallback {
  FilteredClosestRay(const btVector3& from, const btVector3& to,
                     const std::function<bool(BodyId)>& accept)
      : ClosestRayResultCallback(from, to), accept(accept) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    if (!accept) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return accept(BodyId(object->getUserIndex()));
  }
  const std::function<bool(BodyId)>& accept;
};
}  // namespace

std::optional<RayHit> PhysicsWorld::rayCast(Vec3 from, Vec3 to,
                                            const std::function<bool(BodyId)>& accept) const {
  if (from == to) return std::nullopt;
  FilteredClosestRay result(toBt(from), toBt(to), accept);
  impl_->world().rayTest(toBt(from), toBt(to), result);
  if (!result.hasHit()) return std::nullopt;
  return RayHit{idOf(*result.m_collisionObject), fromBt(result.m_hitPointWorld),
                result.m_closestHitFraction};
}

Aabb PhysicsWorld::bounds(BodyId id) const {
  const Body* body = impl_->find(id);
  return body ? Impl::worldBounds(*body->rigid) : Aabb{};
}

}  // namespace tess
