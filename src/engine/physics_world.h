// Rigid-body world over Bullet, addressed by plain body ids so that it knows nothing of
// scene objects. The runtime owns one and mirrors bodies onto objects.
//
// Promises:
// - step(dt) takes exactly one simulation step of dt.
// - Kinematic bodies sleep unless moved by setPose; a step costs what moves: thousands of
//   static and kinematic bodies add next to nothing to it.
// - takeContactStarts() yields each start of contact once (a pair that touches after a
//   step and did not touch after the previous one), only for pairs with at least one
//   dynamic body; normalOnA points from b toward a.
// - Kinematic <-> dynamic switches take effect at once and keep the pose.
// - Adding, removing, teleporting or switching a body wakes the dynamic bodies around it,
//   so nothing is left floating asleep where its support was.
// - A static body marked solidFloor holds what stands over it: after a step, a dynamic body
//   whose middle lies over such a floor and that sank into it further than a resting contact
//   does (pressed down by whatever overlaps it, or fallen through) is lifted back onto its top.
// - Adding many bodies at once costs what they are, whatever they overlap (add(defs)).
// - Unknown ids are harmless: changes do nothing, queries answer defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace tess {

using BodyId = std::uint32_t;
inline constexpr BodyId kNoBody = 0;

struct BoxShape {
  Vec3 center{0};  // in body-local space
  Vec3 halfExtents{0.5f};
};

// Dynamic bodies fall and collide; kinematic ones move only by setPose and can switch to
// dynamic; static ones never move (ground, borders) and never switch.
enum class BodyMotion { Dynamic, Kinematic, Static };

struct BodyDef {
  std::vector<BoxShape> boxes;  // at least one
  float mass = 1;               // dynamic bodies only
  BodyMotion motion = BodyMotion::Dynamic;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  float friction = 0.8f;
  float restitution = 0;
  bool lockRotation = false;    // dynamic bodies that must stay upright (bricks)
  bool lockHorizontal = false;  // dynamic bodies that physics moves only up and down
  bool solidFloor = false;      // static only: nothing is pushed into it or through it
};

struct ContactStart {
  BodyId a = kNoBody;
  BodyId b = kNoBody;
  Vec3 point{0};      // world position of the first contact point
  Vec3 normalOnA{0};  // unit, from b toward a
};

struct RayHit {
  BodyId body = kNoBody;
  Vec3 point{0};
  float fraction = 0;  // 0 at `from`, 1 at `to`
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Vec3 gravity = {0, -9.81f, 0});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  BodyId add(const BodyDef& def);
  // Many at once (a build opening), ids in the order given: the cost follows the count, not
  // how the bodies overlap. Fixed (static and kinematic) bodies join the broadphase's tree of
  // resting bodies in one build of it, with no overlap test each; the dynamic bodies already
  // there are woken and meet them once, and nothing is queried when none moves.
  std::vector<BodyId> add(const std::vector<BodyDef>& defs);
  void remove(BodyId id);
  // Many at once (a scene reload): one sweep over the world's lists, not one per body.
  void remove(const std::vector<BodyId>& ids);
  bool contains(BodyId id) const;
  std::size_t bodyCount() const;

  // Teleport: sets the pose, zeroes velocities, wakes a dynamic body.
  // Rays and contacts see the new place at once; a kinematic or static body stays asleep.
  void setPose(BodyId id, Vec3 position, Quat rotation);
  Vec3 position(BodyId id) const;
  Quat rotation(BodyId id) const;

  void setKinematic(BodyId id, bool kinematic);
  bool kinematic(BodyId id) const;
  bool isStatic(BodyId id) const;

  void step(float dt);
  // Dynamic bodies whose pose the last step may have changed (awake ones).
  std::vector<BodyId> movedBodies() const;
  std::vector<ContactStart> takeContactStarts();

  // The closest hit; `accept`, when given, says which bodies the ray may hit.
  std::optional<RayHit> rayCast(Vec3 from, Vec3 to,
                                const std::function<bool(BodyId)>& accept = {}) const;
  Aabb bounds(BodyId id) const;
  // Levels of the broadphase's tree of resting bodies: a bulk add keeps it balanced, about
  // log2 of their count, wherever they stand.
  int restingTreeDepth() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tess
