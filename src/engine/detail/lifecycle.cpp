// Components from creation to destruction: creation hooks (deferred while a scene or a copy
// is being built, and until the object is first active), start hooks in the next frame, the
// per-frame hook passes, and deferred destroys.
#include <algorithm>
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/detail/hooks.h"
#include "engine/detail/runtime_core.h"
#include "engine/material.h"

namespace tess::detail {

void RuntimeCore::attached(Component& c) {
  if (c.object().isTemplate()) return;
  index.componentAttached(c);
  if (dynamic_cast<Renderer*>(&c)) frameView.renderersChanged();
  wakeComponent(c);
}

void RuntimeCore::wakeComponent(Component& c) {
  if (buildingDepth > 0) {
    pendingCreates.push_back(&c);
    return;
  }
  if (c.created_ || !c.object().activeInHierarchy() || c.object().removed_) return;
  c.created_ = true;
  pendingStarts.push_back(&c);
  guarded(log, c, "create", [&] { c.onCreate(); });
}

void RuntimeCore::flushCreates() {
  auto list = std::move(pendingCreates);
  pendingCreates.clear();
  std::vector<Handle> owners;
  owners.reserve(list.size());
  for (Component* c : list) owners.emplace_back(&c->object());
  for (std::size_t i = 0; i < list.size(); ++i)
    if (owners[i].get()) wakeComponent(*list[i]);
}

void RuntimeCore::activationChanged(Object& o) {
  if (!o.activeInHierarchy()) return;
  // Components that were created inactive wake on their first activation.
  std::vector<Object*> stack{&o};
  while (!stack.empty()) {
    Object* cur = stack.back();
    stack.pop_back();
    if (!cur->active_) continue;
    for (std::size_t k = 0; k < cur->components_.size(); ++k)
      if (!cur->components_[k]->created_) wakeComponent(*cur->components_[k]);
    for (Object* ch : cur->children_) stack.push_back(ch);
  }
}

void RuntimeCore::runStarts() {
  auto list = std::move(pendingStarts);
  pendingStarts.clear();
  for (auto& ref : list) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    if (!c->object().activeInHierarchy()) {
      pendingStarts.push_back(ref);  // starts when its object is first active in a frame
      continue;
    }
    c->started_ = true;
    if (c->object().indexed_) index.componentStarted(*c);
    guarded(log, *c, "start", [&] { c->onStart(); });
  }
}

void RuntimeCore::hookPass(HookList& list, std::uint8_t hook, const char* name,
                           void (Component::*fn)()) {
  list.pass([&](Component& c) {
    if (!c.started_ || !c.object().activeInHierarchy()) return true;
    guarded(log, c, name, [&] { (c.*fn)(); });
    return (c.missingHooks_ & hook) == 0;
  });
}

void RuntimeCore::requestDestroy(Object& o) {
  if (o.destroyRequested_ || o.removed_) return;
  o.destroyRequested_ = true;
  pendingDestroys.emplace_back(&o);
}

void RuntimeCore::flushDestroys() {
  auto list = std::move(pendingDestroys);
  pendingDestroys.clear();
  for (Handle& h : list)
    if (Object* o = h.get()) removeObject(*o);
  index.compact(false);
}

void RuntimeCore::removeObject(Object& o) {
  if (o.removed_) return;
  auto keep = o.shared_from_this();
  // Children go first, each with its hooks.
  auto children = o.children_;
  for (Object* c : children) removeObject(*c);
  for (auto& c : o.components_)
    if (c->created_) guarded(log, *c, "destroy", [&] { c->onDestroy(); });
  o.removed_ = true;
  if (o.parent_) {
    auto& sib = o.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
    o.parent_ = nullptr;
  }
  if (o.isTemplate_) {
    index.forgetTemplate(o);
  } else {
    index.forget(o);
    frameView.renderersChanged();
  }
}

namespace {

// glibc keeps small freed blocks in its fast lists and merges them only at the next large
// allocation, which then walks them all again, across memory that has left the cache. A
// scene reload frees hundreds of thousands of them, so while it runs they are merged as
// they are freed, with their neighbours at hand; the usual limit returns afterwards.
class MergeFreedBlocksAtOnce {
#if defined(__GLIBC__) && defined(M_MXFAST)
 public:
  MergeFreedBlocksAtOnce() { mallopt(M_MXFAST, 0); }
  ~MergeFreedBlocksAtOnce() { mallopt(M_MXFAST, kUsualLimit); }

 private:
  static constexpr int kUsualLimit = 64 * sizeof(std::size_t) / 4;  // glibc's default
#endif
};

}  // namespace

void RuntimeCore::removeAllBut(bool (*keep)(const Object&)) {
  MergeFreedBlocksAtOnce merging;
  // Plain pointers: nothing is freed before the sweep ends, and a reference apiece would cost
  // a write to every object and another pass over them to let go.
  std::vector<Object*> roots;
  const auto& objects = index.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i + 16 < objects.size()) __builtin_prefetch(objects[i + 16].get());
    Object& o = *objects[i];
    if (!o.removed_ && !o.parent_ && !keep(o)) roots.push_back(&o);
  }
  index.beginSweep();
  bodies.beginBulkRemoval();
  for (std::size_t i = 0; i < roots.size(); ++i) {
    ObjectIndex::prefetchAhead(roots, i);
    removeObject(*roots[i]);
  }
  bodies.endBulkRemoval();
  index.endSweep();  // frees the removed objects in creation order
}

}  // namespace tess::detail
