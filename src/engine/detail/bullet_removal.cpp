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
  std::vector<BodyId> gone(ids);
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  if (gone.size() * 2 > impl_->bodies.size()) {
    impl_->rebuildWithout(gone);
    return;
  }
  std::vector<Body*> leaving;
  leaving.reserve(gone.size());
  bool any = false;
  for (BodyId id : gone)
    if (Body* body = impl_->find(id)) {
      any = true;
      if (body->dormant()) {
        impl_->dormant.remove(body->dormantLeaf);
        impl_->bodies.erase(id);
        continue;
      }
      body->object->setUserIndex2(kLeaving);
      leaving.push_back(body);
    }
  if (!any) return;
  impl_->forget(gone);
  // Bullet removes a rigid body from its list of moving bodies by a linear search; sweep
  // that list once instead, then let each body leave the broadphase.
  auto& moving = impl_->world().getNonStaticRigidBodies();
  int kept = 0;
  for (int i = 0; i < moving.size(); ++i)
    if (moving[i]->getUserIndex2() != kLeaving) moving[kept++] = moving[i];
  moving.resize(kept);
  for (Body* body : leaving) {
    impl_->world().btCollisionWorld::removeCollisionObject(body->object.get());
    const BodyId id = idOf(*body->object);
    impl_->dynamicIds.erase(id);
    impl_->bodies.erase(id);
  }
  // Whatever stays and moves may have rested on what went.
  for (BodyId id : impl_->dynamicIds) impl_->find(id)->object->activate(true);
}

void PhysicsWorld::Impl::forget(const std::vector<BodyId>& sorted) {
  std::erase_if(touching, [&](const PairKey& k) {
    return among(sorted, k.first) || among(sorted, k.second);
  });
  std::erase_if(pendingStarts,
                [&](const ContactStart& c) { return among(sorted, c.a) || among(sorted, c.b); });
  std::erase_if(floorIds, [&](BodyId id) { return among(sorted, id); });
}

void PhysicsWorld::Impl::rebuildWithout(const std::vector<BodyId>& gone) {
  forget(gone);
  // Contact pairs need a moving body, and the moving ones are the few in the world's list:
  // taking those out properly ends every pair and frees what the pairs hold.
  btCollisionObjectArray& listed = world().getCollisionObjectArray();
  while (listed.size() > 0) world().removeCollisionObject(listed[listed.size() - 1]);
  // The rest are parked, each with a proxy and a leaf in the broadphase's trees. One walk in
  // creation order frees what goes while its memory is at hand: each body's leaf with the
  // branches it closes, its proxy (which the broadphase frees only through a removal), and
  // the body. Bullet's own teardown of the trees would visit node after node across all of
  // them, a cache miss each in a large build. Each body leads to its proxy, leaf and branch
  // only one after another, so the walk asks for them some bodies ahead.
  std::vector<std::map<BodyId, Body>::iterator> all;
  all.reserve(bodies.size());
  for (auto it = bodies.begin(); it != bodies.end(); ++it) all.push_back(it);
  auto proxyOf = [&](std::size_t i) -> btDbvtProxy* {
    const Body& body = all[i]->second;
    return body.object ? static_cast<btDbvtProxy*>(body.object->getBroadphaseHandle()) : nullptr;
  };
  std::map<BodyId, Body> stay;
  auto next = gone.begin();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i + 16 < all.size()) {
      // The whole object: its teardown reads lists at both ends of it.
      const Body& ahead = all[i + 16]->second;
      const char* object = reinterpret_cast<const char*>(ahead.object.get());
      const std::size_t size = !object         ? 0
                               : ahead.rigid() ? sizeof(btRigidBody)
                                               : sizeof(btCollisionObject);
      for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(object + at);
    }
    if (i + 8 < all.size())
      if (btDbvtProxy* ahead = proxyOf(i + 8)) __builtin_prefetch(ahead);
    if (i + 5 < all.size())
      if (btDbvtProxy* ahead = proxyOf(i + 5)) __builtin_prefetch(ahead->leaf);
    if (i + 3 < all.size())
      if (btDbvtProxy* ahead = proxyOf(i + 3)) __builtin_prefetch(ahead->leaf->parent);
    if (i + 1 < all.size())
      if (btDbvtProxy* ahead = proxyOf(i + 1); ahead && ahead->leaf->parent)
        __builtin_prefetch(ahead->leaf->parent->parent);
    auto it = all[i];
    while (next != gone.end() && *next < it->first) ++next;
    Body& body = it->second;
    if (btDbvtProxy* proxy = proxyOf(i)) {
      dropLeaf(proxy->leaf);
      btAlignedFree(proxy);
    }
    if (body.dormant()) {
      dropLeaf(body.dormantLeaf);
      body.dormantLeaf = nullptr;
    } else {
      body.object->setBroadphaseHandle(nullptr);
      body.object->setWorldArrayIndex(-1);
    }
    if (next != gone.end() && *next == it->first) {
      it->second.object.reset();
      it->second.shape.reset();
    } else {
      stay.insert(bodies.extract(it));
    }
  }
  // The emptied entries go whole, without a rebalance per entry.
  bodies.swap(stay);
  stay.clear();
  for (btDbvt* tree : {&broadphase().m_sets[0], &broadphase().m_sets[1], &dormant}) {
    tree->m_root = nullptr;
    tree->m_leaves = 0;
  }
  stack.reset();
  stack = std::make_unique<BulletStack>(gravity);
  // What stays enters the new world; pairs between bodies that stay are still touching
  // there, so no new contact starts for them.
  dynamicIds.clear();
  for (auto& [id, body] : bodies) insert(body);
}

void PhysicsWorld::Impl::dropLeaf(btDbvtNode* node) {
  // A branch goes with the second of its two sides.
  while (node) {
    btDbvtNode* parent = node->parent;
    btAlignedFree(node);
    if (!parent) return;
    const int side = parent->childs[0] == node ? 0 : 1;
    parent->childs[side] = nullptr;
    if (parent->childs[1 - side]) return;
    node = parent;
  }
}

}  // namespace tess
