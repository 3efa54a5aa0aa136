// The runtime's scene objects and the indexes over them, kept current where objects change
// (creation, rename, retag, new components, removal). Every index is ordered by creation,
// so "the first active match" is the first in creation order, as a walk over all objects
// would find it, and a lookup costs what it passes over, not what the scene holds.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace tess::detail {

struct ByCreation {
  bool operator()(const Object* a, const Object* b) const { return a->id() < b->id(); }
};
// The index sets take their nodes from the index's own pool, so that a lookup or an update
// walks memory that lies together instead of nodes scattered among thousands of objects.
using ObjectSet = std::pmr::set<Object*, ByCreation>;

// A component's place in creation order: its object's, then its own attach order.
struct ComponentKey {
  std::uint64_t object = 0;
  std::uint64_t order = 0;
  Component* component = nullptr;
  bool operator<(const ComponentKey& o) const {
    return object != o.object ? object < o.object : order < o.order;
  }
};
using ComponentSet = std::pmr::set<ComponentKey>;

// The started components that have one per-frame hook, in creation order. Components whose
// type turns out not to have it drop out after their first call; entries of removed objects
// drop out when met. Entries added during a pass wait until it ends.
class HookList {
 public:
  struct Entry {
    ComponentKey key;
    ComponentRef<Component> ref;
  };
  void add(Component& c, ComponentKey key);
  void dropGone();  // the entries of removed objects, at once
  template <class F>
  void pass(F&& visit);  // visit(Component&) -> false when the entry should go

 private:
  std::vector<Entry> entries_;
  std::vector<Entry> waiting_;
  bool inPass_ = false;
  bool unsorted_ = false;  // an entry came in ahead of the last one
  void insert(Entry e);
  void sortEntries();
};

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct TextEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};
using ObjectsByText = std::pmr::unordered_map<std::pmr::string, ObjectSet, TextHash, TextEqual>;

// The by-name, by-tag and by-type indexes. Everything they hold (keys, buckets, set nodes)
// comes from one pool.
struct Lookups {
  explicit Lookups(std::pmr::memory_resource* pool) : byName(pool), byTag(pool), byType(pool) {}
  ObjectsByText byName, byTag;
  std::pmr::unordered_map<std::type_index, ComponentSet> byType;
};

class ObjectIndex {
 public:
  std::uint64_t nextObjectId = 1;

  // Objects: scene objects enter every index; templates are only owned.
  void add(std::shared_ptr<Object> o);
  void addTemplate(std::shared_ptr<Object> o) { templates_.push_back(std::move(o)); }
  void componentAttached(Component& c);
  void componentStarted(Component& c);
  void nameChanged(Object& o, const std::string& before);
  void tagChanged(Object& o, const std::string& before);
  // A removed object leaves every index at once; its slot in the creation-order list goes
  // at the next compaction.
  void forget(Object& o);
  void forgetTemplate(Object& o);
  void compact(bool always);
  void clear();
  // A sweep (a scene reload, which takes nearly everything): objects forgotten meanwhile are
  // only marked, lookups pass over them, and when the outermost sweep ends the removed
  // objects go in creation order and the indexes are made anew from what stays, instead of
  // being taken out entry by entry. ofType() still lists the marked ones until then.
  void beginSweep() { ++sweepDepth_; }
  void endSweep();

  // Lookups (active objects only).
  Object* firstNamed(const std::string& name) const;
  Object* firstTagged(const std::string& tag) const;
  std::vector<Object*> allTagged(const std::string& tag) const;
  Component* firstOfType(std::type_index type) const;
  Component* firstOfTypeNamed(std::string_view typeName) const;
  // Every component of a type, active or not, in creation order (null when none).
  const ComponentSet* ofType(std::type_index type) const;
  std::vector<Object*> all(bool includeInactive) const;
  std::size_t size() const { return objects_.size() - removedCount_; }
  const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }

  HookList fixedUpdate, update, lateUpdate;

  // Passes over many objects in creation order (a scene reload) fetch ahead what they will
  // touch: in a scene larger than the caches each object, its list of components and each
  // component is a miss of its own, found only through the one before. At i this asks for
  // object i + 12, the component list of i + 6 and the components of i + 3.
  template <class List>
  static void prefetchAhead(const List& list, std::size_t i) {
    const std::size_t n = list.size();
    if (i + 12 < n) prefetchObject(&*list[i + 12]);
    if (i + 6 < n) prefetchComponentList(*list[i + 6]);
    if (i + 3 < n) prefetchComponents(*list[i + 3]);
  }

 private:
  std::vector<std::shared_ptr<Object>> objects_;    // the scene, creation order
  std::vector<std::shared_ptr<Object>> templates_;  // hidden, never simulated
  std::size_t removedCount_ = 0;
  std::pmr::unsynchronized_pool_resource pool_;
  // Made in the pool with every node it holds, and never taken apart: when the whole scene
  // goes, the pool is released in one go and fresh lookups are made (see dropLookups).
  Lookups* lookups_ = newLookups();
  std::unordered_map<std::string, std::type_index> typeByName_;
  std::uint64_t nextComponentOrder_ = 1;
  int sweepDepth_ = 0;
  void enter(Object& o);  // into the by-name, by-tag and by-type indexes
  Lookups* newLookups();
  void dropLookups();
  static bool visible(const Object& o);
  static void prefetchObject(const Object* o);
  static void prefetchComponentList(const Object& o);
  static void prefetchComponents(const Object& o);  // indexed (not forgotten in a sweep) and active
  static Object* firstVisible(const ObjectSet* set);
};

template <class F>
void HookList::pass(F&& visit) {
  sortEntries();
  inPass_ = true;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Component* c = entries_[i].ref.get();
    bool keep = c && visit(*c);
    if (keep) {
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    }
  }
  entries_.resize(kept);
  // Most components of a large build drop out after their first call: give their room back.
  if (entries_.capacity() > 64 && kept < entries_.capacity() / 4) entries_.shrink_to_fit();
  inPass_ = false;
  for (Entry& e : std::exchange(waiting_, {})) insert(std::move(e));
}

}  // namespace tess::detail
