// PhysicsWorld over Bullet (single precision): the part its two units share (bullet_world.cpp,
// bullet_removal.cpp); nothing else includes it. Placed bricks are kinematic and kept asleep
// so that a large build costs almost nothing per step; whatever moves is woken explicitly.
//
// Bodies that physics never moves (static and kinematic ones: the engine teleports
// kinematic bodies itself and gives them no velocity) are fixed bodies to Bullet: plain
// collision objects, without the mass, velocities and inertia of a rigid body (half the
// memory of each placed brick), made rigid bodies again when they switch to dynamic. They
// are "parked": they stay in the broadphase, where collisions, rays and wake-ups find them, but
// leave the world's list of collision objects, which Bullet walks whole every step (bounds,
// islands, activation). A step then costs what moves, not what stands.
//
// Fixed bodies (but floors) start "dormant": no Bullet object at all, only their pose and a
// box in a tree of their own (a build of thousands holds a few dozen bytes a brick). Before
// each step every dormant body that a dynamic body may reach in it (the dynamic body's
// broadphase box grown by how far it can move) is given its collision object, which then
// stays; rays test the dormant ones in their tree with Bullet's own ray test. Given its
// object, a body meets what moves exactly as it would have from the start: sleeping fixed
// bodies are never tested against each other, so nothing is lost while they wait.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics_world.h"

namespace tess {
namespace bullet {

// Below this many, bodies join the broadphase one by one: a rebuild of its tree costs more.
constexpr std::size_t kOnePassFrom = 64;
// Manifold points closer than this count as touching.
constexpr btScalar kTouchDistance = 0.001f;
// Dynamic bodies this close to a moved or changed body are woken so that nothing floats.
constexpr btScalar kWakeMargin = 0.05f;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline btTransform makeTransform(Vec3 position, Quat rotation) {
  return btTransform(toBt(glm::normalize(rotation)), toBt(position));
}

inline bool isDynamic(const btCollisionObject& object) {
  return !object.isStaticOrKinematicObject();
}

inline BodyId idOf(const btCollisionObject& object) {
  return static_cast<BodyId>(object.getUserIndex());
}

using PairKey = std::pair<BodyId, BodyId>;  // lower id first

// A collision shape, shared by every body made of the same boxes (Bullet shapes do not change
// once built): a build of thousands of bricks of a few dozen kinds holds a few dozen shapes.
struct Shape {
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::unique_ptr<btCompoundShape> compound;
};
using ShapeKey = std::vector<std::array<float, 6>>;  // centre and half extents of each box

// Room for rigid bodies, kept from removed ones for the next: a build removes and adds one
// at every spawn, and a block of this size is slow to come by in a large, fragmented heap.
// Only a few are kept, so a scene reload's thousands go back to the heap. A body's object
// is either a rigid body from here or a plain collision object from the heap.
class RigidStore {
 public:
  struct Give {
    RigidStore* store = nullptr;
    void operator()(btCollisionObject* object) const {
      if (auto* rigid = btRigidBody::upcast(object)) {
        rigid->~btRigidBody();
        store->give(rigid);
      } else {
        delete object;
      }
    }
  };
  using Ptr = std::unique_ptr<btCollisionObject, Give>;
  RigidStore() = default;
  RigidStore(const RigidStore&) = delete;
  RigidStore& operator=(const RigidStore&) = delete;
  ~RigidStore() {
    for (void* room : rooms_) btAlignedFree(room);
  }
  Ptr make(const btRigidBody::btRigidBodyConstructionInfo& info) {
    void* room = nullptr;
    if (rooms_.empty()) {
      room = btAlignedAlloc(sizeof(btRigidBody), 16);
    } else {
      room = rooms_.back();
      rooms_.pop_back();
    }
    return Ptr(new (room) btRigidBody(info), Give{this});
  }

 private:
  static constexpr std::size_t kKept = 64;
  void give(void* room) {
    if (rooms_.size() < kKept)
      rooms_.push_back(room);
    else
      btAlignedFree(room);
  }
  std::vector<void*> rooms_;
};

struct Body {
  std::shared_ptr<Shape> shape;  // outlives the object that uses it
  RigidStore::Ptr object;        // none while dormant; a rigid body exactly when dynamic
  BodyId id = kNoBody;
  btDbvtNode* dormantLeaf = nullptr;  // while dormant: its box in Impl::dormant
  // While dormant: what its object will be made with.
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  btScalar friction = 0;
  btScalar restitution = 0;
  float mass = 1;
  bool isStatic = false;
  bool kinematic = false;
  bool solidFloor = false;
  bool lockRotation = false;
  bool lockHorizontal = false;
  btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
  bool dormant() const { return !object; }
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

}  // namespace bullet

using namespace bullet;  // only the physics units see this header

struct PhysicsWorld::Impl {
  Vec3 gravity;
  std::unique_ptr<BulletStack> stack = std::make_unique<BulletStack>(gravity);
  btDiscreteDynamicsWorld& world() { return stack->world; }
  btDbvtBroadphase& broadphase() { return stack->broadphase; }
  btCollisionDispatcher& dispatcher() { return stack->dispatcher; }

  RigidStore rigidStore;  // outlives the bodies
  std::map<BodyId, Body> bodies;
  btDbvt dormant;  // the boxes of dormant bodies; a leaf's data is its Body
  std::set<BodyId> dynamicIds;
  std::set<BodyId> floorIds;  // static bodies marked solidFloor
  BodyId nextId = 1;

  std::set<PairKey> touching;  // as of the last step
  std::vector<ContactStart> pendingStarts;

  explicit Impl(Vec3 g) : gravity(g) {}

  ~Impl() {
    for (auto& [id, body] : bodies)
      if (body.object) world().removeCollisionObject(body.object.get());
  }

  Body* find(BodyId id) {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }
  const Body* find(BodyId id) const {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }

  std::map<ShapeKey, std::weak_ptr<Shape>> shapes;

  std::shared_ptr<Shape> shapeFor(const std::vector<BoxShape>& defs) {
    ShapeKey key;
    for (const BoxShape& d : defs)
      key.push_back(
          {d.center.x, d.center.y, d.center.z, d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
    std::weak_ptr<Shape>& cached = shapes[key];
    if (auto shape = cached.lock()) return shape;
    auto shape = std::make_shared<Shape>();
    shape->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(defs.size()));
    for (const BoxShape& def : defs) {
      shape->boxes.push_back(std::make_unique<btBoxShape>(toBt(def.halfExtents)));
      btTransform local = btTransform::getIdentity();
      local.setOrigin(toBt(def.center));
      shape->compound->addChildShape(local, shape->boxes.back().get());
    }
    cached = shape;
    return shape;
  }

  static Aabb childBounds(const btCompoundShape& shape, const btTransform& at, int child) {
    btVector3 lo, hi;
    shape.getChildShape(child)->getAabb(at * shape.getChildTransform(child), lo, hi);
    return {fromBt(lo), fromBt(hi)};
  }
  static Aabb childBounds(const btCollisionObject& object, int child) {
    return childBounds(static_cast<const btCompoundShape&>(*object.getCollisionShape()),
                       object.getWorldTransform(), child);
  }

  static int childCount(const btCollisionObject& object) {
    return static_cast<const btCompoundShape&>(*object.getCollisionShape()).getNumChildShapes();
  }

  static Aabb worldBounds(const btCompoundShape& shape, const btTransform& at) {
    Aabb bounds{Vec3(INFINITY), Vec3(-INFINITY)};
    for (int i = 0; i < shape.getNumChildShapes(); ++i) bounds.expand(childBounds(shape, at, i));
    return bounds;
  }
  static Aabb worldBounds(const Body& body) {
    if (body.dormant()) return worldBounds(*body.shape->compound, poseOf(body));
    const btCollisionObject& object = *body.object;
    return worldBounds(static_cast<const btCompoundShape&>(*object.getCollisionShape()),
                       object.getWorldTransform());
  }
  static btTransform poseOf(const Body& body) {
    return body.dormant() ? makeTransform(body.position, body.rotation)
                          : body.object->getWorldTransform();
  }
  // The box the broadphase would give the body.
  static btDbvtVolume boxOf(const Body& body) {
    btVector3 lo, hi;
    body.shape->compound->getAabb(poseOf(body), lo, hi);
    return btDbvtVolume::FromMM(lo, hi);
  }

  // The boxes of the floors, kept between steps: floors are static and change only when one
  // is added, removed or moved (a removal of many is seen by the count).
  std::vector<Aabb> floorBoxes;
  std::size_t floorBoxesOf = 0;  // floorIds.size() when they were gathered
  bool floorBoxesStale = true;
  void floorsChanged() { floorBoxesStale = true; }
  const std::vector<Aabb>& floors() {
    if (floorBoxesStale || floorBoxesOf != floorIds.size()) {
      floorBoxes.clear();
      for (BodyId id : floorIds) {
        const btCollisionObject& floor = *find(id)->object;
        for (int i = 0; i < childCount(floor); ++i) floorBoxes.push_back(childBounds(floor, i));
      }
      floorBoxesOf = floorIds.size();
      floorBoxesStale = false;
    }
    return floorBoxes;
  }

  // The top of the floor under a point, if any floor lies under it.
  std::optional<float> floorTopUnder(float x, float z) {
    std::optional<float> top;
    for (const Aabb& b : floors())
      if (x >= b.min.x && x <= b.max.x && z >= b.min.z && z <= b.max.z)
        top = std::max(top.value_or(b.max.y), b.max.y);
    return top;
  }

  // Lifts dynamic bodies pressed into a floor back onto it, so that overlaps resolve upward.
  // A body resting on a floor sinks into it by about the collision margin; deeper than
  // kFloorSink it is being pushed in.
  void keepOnFloors() {
    constexpr float kFloorSink = 0.02f;
    if (floorIds.empty()) return;
    for (BodyId id : dynamicIds) {
      btRigidBody& rigid = *find(id)->rigid();
      if (!rigid.isActive()) continue;
      const Aabb box = worldBounds(*find(id));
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

  void wakeDynamicBodiesNear(const Body& body) {
    if (dynamicIds.empty()) return;  // nothing there to wake
    btVector3 lo, hi;
    body.shape->compound->getAabb(poseOf(body), lo, hi);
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

  // A new object for the body's kind, at rest at `pose`, in place of the one it had (which
  // must be out of the world: the broadphase filter is chosen when an object is added).
  void makeObject(Body& body, bool kinematic, BodyId id, const btTransform& pose, btScalar friction,
                  btScalar restitution);

  // A new body with its id, not yet in the world.
  Body& make(const BodyDef& def);

  // Adds the body to the world asleep unless it is dynamic (a dormant one to its tree).
  void insert(Body& body) {
    if (body.dormant()) {
      body.dormantLeaf = dormant.insert(boxOf(body), &body);
      dynamicIds.erase(body.id);
      wakeDynamicBodiesNear(body);
      return;
    }
    btCollisionObject& object = *body.object;
    if (btRigidBody* rigid = body.rigid()) {
      world().addRigidBody(rigid);
      rigid->forceActivationState(ACTIVE_TAG);
      rigid->activate(true);
      dynamicIds.insert(idOf(object));
    } else {
      // The filter addRigidBody gives a fixed body.
      world().addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      object.forceActivationState(ISLAND_SLEEPING);
      dynamicIds.erase(idOf(object));
      park(object);
    }
    wakeDynamicBodiesNear(body);
  }

  // A dormant body is given its object, asleep in the world, waking nothing.
  void materialise(Body& body);
  // Before a step: every dormant body that a dynamic body may reach within dt.
  void materialiseNearMoving(btScalar dt);
  // The dormant bodies a ray may hit, tested as Bullet tests a ray against an object: the
  // body whose hit became the closest, if one did.
  BodyId rayTestDormant(const btVector3& from, const btVector3& to,
                        const std::function<bool(BodyId)>& accept,
                        btCollisionWorld::RayResultCallback& result) const;

  // Takes a fixed body out of the list Bullet walks every step (see the top of this file).
  // Bullet's removal copes with a parked body: it finds no array slot and skips that part.
  void park(btCollisionObject& object) {
    btCollisionObjectArray& objects = world().getCollisionObjectArray();
    const int at = object.getWorldArrayIndex();
    if (at < 0 || at >= objects.size() || objects[at] != &object) return;
    const int last = objects.size() - 1;
    objects.swap(at, last);
    objects.pop_back();
    if (at < objects.size()) objects[at]->setWorldArrayIndex(at);
    object.setWorldArrayIndex(-1);
    // What the island pass would have set for a fixed body.
    object.setIslandTag(-1);
    object.setCompanionId(-2);
  }

  // Many fixed bodies, given their objects and out of the world, enter it at once (see
  // bullet_bulk_add.cpp); the dynamic bodies are woken when `wake`.
  void insertFixed(const std::vector<Body*>& fixed, bool wake);
  // Many dormant bodies join their tree at once, which is built anew balanced.
  void insertDormant(const std::vector<Body*>& bodies);
  // Levels of the broadphase's tree of resting bodies.
  int fixedTreeDepth() const;

  // Most bodies leave (a scene reload): rather than take each out of Bullet's lists and
  // trees, drop the whole world and put the few that stay into a new one (ids in order).
  void rebuildWithout(const std::vector<BodyId>& gone);
  // Frees a broadphase leaf and every branch above it whose other side is already gone.
  static void dropLeaf(btDbvtNode* leaf);
  // Contacts and floors of the bodies that leave (ids in order).
  void forget(const std::vector<BodyId>& sorted);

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

}  // namespace tess
