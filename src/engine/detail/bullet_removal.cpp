// Many bodies out of the physics world at once (a scene reload).
#include "engine/detail/bullet_impl.h"

namespace tess {

namespace {
constexpr int kLeaving = 1;  // user index 2 of a body on its way out

bool among(const std::vector<BodyId>& sorted, BodyId id) {
  return std::binary_search(sorted.begin(), sorted.end(), id);
}
}  // namespace

void PhysicsWorld::remove(const std::vector<BodyId>& ids) {
  // The ids in order: the body map is then walked once alongside them when many go, instead
  // of being searched per id.
  std::vector<BodyId> gone(ids);
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  auto& bodies = impl_->bodies;
  std::vector<Body*> leaving;
  leaving.reserve(gone.size());
  const bool many = gone.size() * 2 > bodies.size();
  auto at = bodies.begin();
  for (BodyId id : gone) {
    if (many) {
      while (at != bodies.end() && at->first < id) ++at;
      if (at != bodies.end() && at->first == id) leaving.push_back(&at->second);
    } else if (Body* body = impl_->find(id)) {
      leaving.push_back(body);
    }
  }
  if (leaving.empty()) return;
  gone.clear();
  for (Body* body : leaving) {
    body->rigid->setUserIndex2(kLeaving);
    gone.push_back(idOf(*body->rigid));
  }
  impl_->forget(gone);
  if (many) {
    impl_->rebuildWithout();
    return;
  }
  // Bullet removes a rigid body from its list of moving bodies by a linear search; sweep
  // that list once instead, then let each body leave the broadphase.
  auto& moving = impl_->world().getNonStaticRigidBodies();
  int kept = 0;
  for (int i = 0; i < moving.size(); ++i)
    if (moving[i]->getUserIndex2() != kLeaving) moving[kept++] = moving[i];
  moving.resize(kept);
  for (Body* body : leaving) impl_->world().btCollisionWorld::removeCollisionObject(body->rigid.get());
  for (BodyId id : gone) {
    impl_->dynamicIds.erase(id);
    bodies.erase(id);
  }
  // Whatever stays and moves may have rested on what went.
  for (BodyId id : impl_->dynamicIds) impl_->find(id)->rigid->activate(true);
}

void PhysicsWorld::Impl::forget(const std::vector<BodyId>& sorted) {
  std::erase_if(touching, [&](const PairKey& k) {
    return among(sorted, k.first) || among(sorted, k.second);
  });
  std::erase_if(pendingStarts,
                [&](const ContactStart& c) { return among(sorted, c.a) || among(sorted, c.b); });
  std::erase_if(floorIds, [&](BodyId id) { return among(sorted, id); });
}

void PhysicsWorld::Impl::rebuildWithout() {
  // Contact pairs need a moving body, and the moving ones are the few in the world's list:
  // taking those out properly ends every pair and frees what the pairs hold.
  btCollisionObjectArray& listed = world().getCollisionObjectArray();
  while (listed.size() > 0) world().removeCollisionObject(listed[listed.size() - 1]);
  // The rest are parked: their tree goes whole with the old broadphase. Their proxies, which
  // the broadphase made with Bullet's aligned allocator and frees one by one only through a
  // removal, are freed below, each with its body.
  stack.reset();
  stack = std::make_unique<BulletStack>(gravity);
  dynamicIds.clear();
  // One walk in creation order: what goes is freed while its memory is at hand, and what
  // stays enters the new world (pairs between bodies that stay are still touching there, so
  // no new contact starts for them).
  for (auto it = bodies.begin(); it != bodies.end();) {
    btRigidBody& rigid = *it->second.rigid;
    if (btBroadphaseProxy* proxy = rigid.getBroadphaseHandle()) btAlignedFree(proxy);
    rigid.setBroadphaseHandle(nullptr);
    rigid.setWorldArrayIndex(-1);
    if (rigid.getUserIndex2() == kLeaving) {
      it = bodies.erase(it);
    } else {
      insert(it->second);
      ++it;
    }
  }
}

}  // namespace tess
