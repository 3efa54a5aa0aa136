// Many bodies out of the physics world at once (a scene reload).
#include "engine/detail/bullet_impl.h"

namespace tess {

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

void PhysicsWorld::Impl::rebuildWithout(const std::vector<Body*>& leaving) {
  std::set<BodyId> gone;
  for (Body* body : leaving) gone.insert(idOf(*body->rigid));
  // Contact pairs need a moving body, and the moving ones are the few in the world's list:
  // taking those out properly ends every pair and frees what the pairs hold.
  btCollisionObjectArray& listed = world().getCollisionObjectArray();
  while (listed.size() > 0) world().removeCollisionObject(listed[listed.size() - 1]);
  // The rest are parked: their tree goes whole with the old broadphase, and their proxies,
  // which the broadphase made with Bullet's aligned allocator and frees one by one only
  // through a removal, are freed here with it.
  std::vector<btBroadphaseProxy*> proxies;
  proxies.reserve(bodies.size());
  for (auto& [id, body] : bodies) {
    if (btBroadphaseProxy* proxy = body.rigid->getBroadphaseHandle()) proxies.push_back(proxy);
    body.rigid->setBroadphaseHandle(nullptr);
    body.rigid->setWorldArrayIndex(-1);
  }
  stack.reset();
  for (btBroadphaseProxy* proxy : proxies) btAlignedFree(proxy);
  stack = std::make_unique<BulletStack>(gravity);
  // Pairs between bodies that stay are still touching: no new contact starts for them.
  std::erase_if(touching, [&](const PairKey& k) {
    return gone.contains(k.first) || gone.contains(k.second);
  });
  std::erase_if(pendingStarts,
                [&](const ContactStart& c) { return gone.contains(c.a) || gone.contains(c.b); });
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

}  // namespace tess
