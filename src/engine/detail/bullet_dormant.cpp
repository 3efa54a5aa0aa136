// Dormant bodies (see bullet_impl.h): given their objects where something may reach them, and
// met by rays where they wait.
#include <algorithm>

#include "engine/detail/bullet_impl.h"

namespace tess {

namespace {

// Beyond the broadphase's own contact margin, so that no pair Bullet would find is missed.
constexpr btScalar kReachMargin = 0.1f;

struct CollectDormant : btDbvt::ICollide {
  std::vector<Body*>& found;
  explicit CollectDormant(std::vector<Body*>& f) : found(f) {}
  void Process(const btDbvtNode* leaf) override { found.push_back(static_cast<Body*>(leaf->data)); }
};

// How far a dynamic body's box may grow within a step of dt: its speed after gravity has
// worked on it, twice over, and its turn.
btScalar reachOf(const btRigidBody& rigid, btScalar gravity, btScalar dt, btScalar radius) {
  const btScalar speed = rigid.getLinearVelocity().length() + gravity * dt;
  return 2 * speed * dt + rigid.getAngularVelocity().length() * dt * radius + kReachMargin;
}

}  // namespace

void PhysicsWorld::Impl::materialise(Body& body) {
  dormant.remove(body.dormantLeaf);
  body.dormantLeaf = nullptr;
  makeObject(body, body.kinematic, body.id, makeTransform(body.position, body.rotation),
             body.friction, body.restitution);
  btCollisionObject& object = *body.object;
  world().addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  object.forceActivationState(ISLAND_SLEEPING);
  park(object);
}

void PhysicsWorld::Impl::materialiseNearMoving(btScalar dt) {
  if (!dormant.m_root || dynamicIds.empty()) return;
  std::vector<Body*> reached;
  CollectDormant collect(reached);
  const btScalar gravity = world().getGravity().length();
  for (BodyId id : dynamicIds) {
    const btRigidBody& rigid = *find(id)->rigid();
    btVector3 lo, hi;
    rigid.getCollisionShape()->getAabb(rigid.getWorldTransform(), lo, hi);
    if (const btBroadphaseProxy* proxy = rigid.getBroadphaseHandle()) {
      lo.setMin(proxy->m_aabbMin);
      hi.setMax(proxy->m_aabbMax);
    }
    const btScalar reach = reachOf(rigid, gravity, dt, (hi - lo).length() / 2);
    const btVector3 grow(reach, reach, reach);
    dormant.collideTV(dormant.m_root, btDbvtVolume::FromMM(lo - grow, hi + grow), collect);
  }
  if (reached.empty()) return;
  std::sort(reached.begin(), reached.end(), [](Body* a, Body* b) { return a->id < b->id; });
  reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
  if (reached.size() < kOnePassFrom) {
    for (Body* body : reached) materialise(*body);
    return;
  }
  for (Body* body : reached) {
    dormant.remove(body->dormantLeaf);
    body->dormantLeaf = nullptr;
    makeObject(*body, body->kinematic, body->id, makeTransform(body->position, body->rotation),
               body->friction, body->restitution);
  }
  insertFixed(reached, false);
}

namespace {
// Tests a ray against each dormant body whose box it crosses, through a stand-in object.
struct RayOverDormant : btDbvt::ICollide {
  btTransform from, to;
  const std::function<bool(BodyId)>& accept;
  btCollisionWorld::RayResultCallback& result;
  btCollisionObject standIn;
  BodyId closest = kNoBody;
  RayOverDormant(const btVector3& a, const btVector3& b, const std::function<bool(BodyId)>& ok,
                 btCollisionWorld::RayResultCallback& r)
      : from(btMatrix3x3::getIdentity(), a),
        to(btMatrix3x3::getIdentity(), b),
        accept(ok),
        result(r) {}
  void Process(const btDbvtNode* leaf) override {
    const Body& body = *static_cast<const Body*>(leaf->data);
    if (accept && !accept(body.id)) return;
    const btTransform pose = makeTransform(body.position, body.rotation);  // dormant
    standIn.setCollisionShape(body.shape->compound.get());
    standIn.setWorldTransform(pose);
    const btScalar before = result.m_closestHitFraction;
    btCollisionWorld::rayTestSingle(from, to, &standIn, body.shape->compound.get(), pose, result);
    if (result.m_closestHitFraction < before) closest = body.id;
  }
};
}  // namespace

BodyId PhysicsWorld::Impl::rayTestDormant(const btVector3& from, const btVector3& to,
                                          const std::function<bool(BodyId)>& accept,
                                          btCollisionWorld::RayResultCallback& result) const {
  if (!dormant.m_root) return kNoBody;
  RayOverDormant test(from, to, accept, result);
  btDbvt::rayTest(dormant.m_root, from, to, test);
  return test.closest;
}

}  // namespace tess
