// Many bodies into the physics world at once (a build opening). Bullet's own way adds them
// one by one: each insert walks down the broadphase tree and tests the new box against every
// box it overlaps, and the tree it grows goes one level deeper per body wherever bodies share
// a place. A build of bricks at one spot would cost the square of its size. Fixed bodies go
// instead straight into the tree of resting boxes, which is built anew from all its leaves in
// one pass, halving at the middle each time: a balanced tree whatever the boxes overlap.
#include "engine/detail/bullet_impl.h"

namespace tess {

namespace {

btDbvtNode* newNode() { return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode(); }

// Collects the leaves under `node` and frees the branches above them.
void takeLeaves(btDbvtNode* node, std::vector<btDbvtNode*>& leaves) {
  std::vector<btDbvtNode*> stack;
  if (node) stack.push_back(node);
  while (!stack.empty()) {
    btDbvtNode* n = stack.back();
    stack.pop_back();
    if (n->isleaf()) {
      leaves.push_back(n);
      continue;
    }
    stack.push_back(n->childs[0]);
    stack.push_back(n->childs[1]);
    btAlignedFree(n);
  }
}

// A tree over leaves[begin, end): split at the median along the widest spread of the centres.
btDbvtNode* buildTree(std::vector<btDbvtNode*>& leaves, std::size_t begin, std::size_t end,
                      btDbvtNode* parent) {
  if (end - begin == 1) {
    leaves[begin]->parent = parent;
    return leaves[begin];
  }
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (std::size_t i = begin; i < end; ++i) {
    const btVector3 c = leaves[i]->volume.Center();
    lo.setMin(c);
    hi.setMax(c);
  }
  const int axis = (hi - lo).maxAxis();
  const std::size_t middle = begin + (end - begin) / 2;
  std::nth_element(leaves.begin() + std::ptrdiff_t(begin), leaves.begin() + std::ptrdiff_t(middle),
                   leaves.begin() + std::ptrdiff_t(end), [axis](btDbvtNode* a, btDbvtNode* b) {
                     return a->volume.Center()[axis] < b->volume.Center()[axis];
                   });
  btDbvtNode* node = newNode();
  node->parent = parent;
  node->childs[0] = buildTree(leaves, begin, middle, node);
  node->childs[1] = buildTree(leaves, middle, end, node);
  Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
  return node;
}

// Records each overlap of a dynamic body's box with a resting box as a pair to test.
struct PairWithResting : btDbvt::ICollide {
  btDbvtBroadphase& broadphase;
  btBroadphaseProxy* dynamicProxy;
  PairWithResting(btDbvtBroadphase& b, btBroadphaseProxy* p) : broadphase(b), dynamicProxy(p) {}
  void Process(const btDbvtNode* leaf) override {
    auto* resting = static_cast<btBroadphaseProxy*>(leaf->data);
    if (resting != dynamicProxy)  // a sleeping body's box rests in that tree too
      broadphase.getOverlappingPairCache()->addOverlappingPair(dynamicProxy, resting);
  }
};

int depthOf(const btDbvtNode* node) {
  if (!node) return 0;
  if (node->isleaf()) return 1;
  return 1 + std::max(depthOf(node->childs[0]), depthOf(node->childs[1]));
}

}  // namespace

std::vector<BodyId> PhysicsWorld::add(const std::vector<BodyDef>& defs) {
  std::vector<BodyId> ids;
  ids.reserve(defs.size());
  // A few join one by one, unless their tree is small enough to be built anew with them.
  if (defs.size() < kOnePassFrom && defs.size() * 8 < std::size_t(impl_->dormant.m_leaves)) {
    for (const BodyDef& def : defs) ids.push_back(add(def));
    return ids;
  }
  std::vector<Body*> dormant, others;
  for (const BodyDef& def : defs) {
    Body& body = impl_->make(def);
    ids.push_back(body.id);
    (body.dormant() ? dormant : others).push_back(&body);
  }
  impl_->insertDormant(dormant);
  // Dynamic ones (and floors) the usual way, so that they meet everything already in place.
  for (Body* body : others) impl_->insert(*body);
  return ids;
}

int PhysicsWorld::restingTreeDepth() const { return impl_->fixedTreeDepth(); }

void PhysicsWorld::Impl::insertDormant(const std::vector<Body*>& joining) {
  if (joining.empty()) return;
  std::vector<btDbvtNode*> leaves;
  leaves.reserve(std::size_t(dormant.m_leaves) + joining.size());
  takeLeaves(dormant.m_root, leaves);
  for (Body* body : joining) {
    btDbvtNode* leaf = newNode();
    leaf->volume = boxOf(*body);
    leaf->data = body;
    leaf->childs[1] = nullptr;
    body->dormantLeaf = leaf;
    leaves.push_back(leaf);
  }
  dormant.m_root = buildTree(leaves, 0, leaves.size(), nullptr);
  dormant.m_leaves = int(leaves.size());
  dormant.m_opath = 0;
  // Whatever moves meets the new bodies in its next step and wakes, as for each alone; a few
  // wake only what is near them.
  if (joining.size() < kOnePassFrom) {
    for (Body* body : joining) wakeDynamicBodiesNear(*body);
  } else {
    for (BodyId id : dynamicIds) find(id)->object->activate(true);
  }
}

void PhysicsWorld::Impl::insertFixed(const std::vector<Body*>& fixed, bool wake) {
  if (fixed.empty()) return;
  btDbvtBroadphase& bp = broadphase();
  btDbvt& resting = bp.m_sets[1];
  std::vector<btDbvtNode*> leaves;
  leaves.reserve(std::size_t(resting.m_leaves) + fixed.size());
  takeLeaves(resting.m_root, leaves);
  const int group = btBroadphaseProxy::StaticFilter;
  const int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  for (Body* body : fixed) {
    btCollisionObject& object = *body->object;
    // What adding a fixed body and parking it leaves (see insert and park), without its tests.
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    auto* proxy =
        new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, &object, group, mask);
    proxy->m_uniqueId = ++bp.m_gid;
    proxy->stage = btDbvtBroadphase::STAGECOUNT;  // already among the resting
    btDbvtProxy*& list = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list) list->links[0] = proxy;
    list = proxy;
    btDbvtNode* leaf = newNode();
    leaf->volume = btDbvtVolume::FromMM(lo, hi);
    leaf->data = proxy;
    leaf->childs[1] = nullptr;
    proxy->leaf = leaf;
    leaves.push_back(leaf);
    object.setBroadphaseHandle(proxy);
    object.setWorldArrayIndex(-1);
    object.forceActivationState(ISLAND_SLEEPING);
    object.setIslandTag(-1);
    object.setCompanionId(-2);
    dynamicIds.erase(idOf(object));
  }
  resting.m_root = buildTree(leaves, 0, leaves.size(), nullptr);
  resting.m_leaves = int(leaves.size());
  resting.m_opath = 0;
  // Whatever moves meets the new bodies at once (and wakes, when asked to).
  for (BodyId id : dynamicIds) {
    btCollisionObject& object = *find(id)->object;
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy) continue;
    if (wake) object.activate(true);
    PairWithResting pairs(bp, proxy);
    resting.collideTV(resting.m_root, proxy->leaf->volume, pairs);
  }
}

int PhysicsWorld::Impl::fixedTreeDepth() const {
  return std::max(depthOf(stack->broadphase.m_sets[1].m_root), depthOf(dormant.m_root));
}

}  // namespace tess
