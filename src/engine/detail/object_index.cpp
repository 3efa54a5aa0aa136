#include "engine/detail/object_index.h"

#include <algorithm>

namespace tess::detail {

namespace {

// The key's text is allocated from the map's own pool as well, which is part of what lets
// dropLookups() release everything without running destructors.
ObjectSet& setFor(ObjectsByText& map, const std::string& key) {
  auto it = map.find(key);
  if (it == map.end()) it = map.try_emplace(std::pmr::string(key, map.get_allocator())).first;
  return it->second;
}

// Objects and components mostly arrive in creation order, the sets' order: hinted at the
// end, such an insert costs no walk down a tree of thousands (a build opening makes them).
template <class Set, class Key>
void insertInOrder(Set& set, const Key& key) {
  set.insert(set.end(), key);
}

// Moves o from one key of a by-name or by-tag index to another (or, with no new key, out).
void reindex(ObjectsByText& map, Object& o, const std::string& from, const std::string* to) {
  if (auto it = map.find(from); it != map.end()) {
    it->second.erase(&o);
    if (it->second.empty()) map.erase(it);
  }
  if (to) insertInOrder(setFor(map, *to), &o);
}

template <class Map, class Key>
auto* findIn(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

void prefetchLines(const void* at, std::size_t bytes) {
  const char* p = static_cast<const char*>(at);
  for (std::size_t i = 0; i < bytes; i += 64) __builtin_prefetch(p + i);
}

}  // namespace

void ObjectIndex::prefetchObject(const Object* o) { prefetchLines(o, sizeof(Object)); }

void ObjectIndex::prefetchComponentList(const Object& o) {
  __builtin_prefetch(o.components_.data());
  if (!o.children_.empty()) __builtin_prefetch(o.children_.data());
}

void ObjectIndex::prefetchComponents(const Object& o) {
  // The size of the concrete component is not known here, so a fixed 128 bytes are asked for; a
  // prefetch past its end does not fault.
  for (const auto& c : o.components_) prefetchLines(c.get(), 128);
}

bool ObjectIndex::visible(const Object& o) { return o.indexed_ && o.activeInHierarchy(); }

Object* ObjectIndex::firstVisible(const ObjectSet* set) {
  if (set)
    for (Object* o : *set)
      if (visible(*o)) return o;
  return nullptr;
}

void HookList::add(Component& c, ComponentKey key) {
  Entry e{key, ComponentRef<Component>(&c)};
  // pass() walks entries_ by index and closes gaps as it goes, so an insert now would shift what
  // it has yet to visit.
  if (inPass_)
    waiting_.push_back(std::move(e));
  else
    insert(std::move(e));
}

void HookList::dropGone() {
  std::erase_if(entries_, [](const Entry& e) { return !e.ref; });
  std::erase_if(waiting_, [](const Entry& e) { return !e.ref; });
}

void HookList::insert(Entry e) {
  // Components mostly arrive in creation order, at the back; the few that do not are put in
  // place all at once before the next pass, not one by one in the middle.
  if (!entries_.empty() && e.key < entries_.back().key) unsorted_ = true;
  entries_.push_back(std::move(e));
}

void HookList::sortEntries() {
  if (!unsorted_) return;
  // Stable: an entry that ties with an earlier one stays after it.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.key < b.key; });
  unsorted_ = false;
}

void ObjectIndex::add(std::shared_ptr<Object> o) {
  Object& obj = *o;
  objects_.push_back(std::move(o));
  obj.indexed_ = true;
  enter(obj);
}

void ObjectIndex::enter(Object& o) {
  insertInOrder(setFor(lookups_->byName, o.name_), &o);
  insertInOrder(setFor(lookups_->byTag, o.tag_), &o);
  for (auto& c : o.components_)
    insertInOrder(lookups_->byType[std::type_index(typeid(*c))],
                  ComponentKey{o.id(), c->order_, c.get()});
}

void ObjectIndex::componentAttached(Component& c) {
  c.order_ = nextComponentOrder_++;
  Object& o = c.object();
  if (!o.indexed_) return;
  ComponentKey key{o.id(), c.order_, &c};
  std::type_index type(typeid(c));
  insertInOrder(lookups_->byType[type], key);
  typeByName_.try_emplace(std::string(c.typeName()), type);
}

void ObjectIndex::componentStarted(Component& c) {
  // Passes visit only started components, so they join the hook lists when they start.
  ComponentKey key{c.object().id(), c.order_, &c};
  fixedUpdate.add(c, key);
  update.add(c, key);
  lateUpdate.add(c, key);
}

// Runs after the rename: before names the set to leave and o.name() the one to join.
void ObjectIndex::nameChanged(Object& o, const std::string& before) {
  if (o.indexed_) reindex(lookups_->byName, o, before, &o.name());
}

void ObjectIndex::tagChanged(Object& o, const std::string& before) {
  if (o.indexed_) reindex(lookups_->byTag, o, before, &o.tag());
}

void ObjectIndex::forget(Object& o) {
  if (!o.indexed_) return;
  o.indexed_ = false;
  ++removedCount_;
  if (sweepDepth_ > 0) return;  // the sweep's end makes the indexes anew
  reindex(lookups_->byName, o, o.name_, nullptr);
  reindex(lookups_->byTag, o, o.tag_, nullptr);
  for (auto& c : o.components_) {
    auto it = lookups_->byType.find(std::type_index(typeid(*c)));
    // The emptied set stays in byType, unlike in reindex(), so ofType() may return an empty set
    // instead of null.
    if (it != lookups_->byType.end()) it->second.erase({o.id(), c->order_, c.get()});
  }
}

void ObjectIndex::forgetTemplate(Object& o) {
  std::erase_if(templates_, [&o](const std::shared_ptr<Object>& t) { return t.get() == &o; });
}

void ObjectIndex::compact(bool always) {
  // Removed objects wait in the list until enough of them gather, so that removing one
  // object does not move every other.
  if (sweepDepth_ > 0) return;  // the indexes still name the removed objects
  if (removedCount_ == 0 ||
      (!always && removedCount_ * 8 < objects_.size() && removedCount_ < 4096))
    return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    prefetchAhead(objects_, i);
    if (objects_[i]->removed_)
      objects_[i].reset();
    else
      objects_[kept++] = std::move(objects_[i]);
  }
  objects_.resize(kept);
  removedCount_ = 0;
}

Lookups* ObjectIndex::newLookups() {
  return std::pmr::polymorphic_allocator<>(&pool_).new_object<Lookups>(&pool_);
}

// Sets returned earlier by ofType() dangle after this.
void ObjectIndex::dropLookups() {
  // Nothing in the lookups owns memory outside the pool, so they need no taking apart: a
  // walk over every node of every set would cost a cache miss each in a large scene.
  pool_.release();
  lookups_ = newLookups();
}

void ObjectIndex::endSweep() {
  if (--sweepDepth_ > 0) return;
  // The order matters: the old sets go before compact() frees the objects they point to, and
  // enter() runs last so that it meets only the objects that stay.
  dropLookups();
  for (HookList* list : {&fixedUpdate, &update, &lateUpdate}) list->dropGone();
  compact(true);
  for (auto& o : objects_) enter(*o);
}

void ObjectIndex::clear() {
  // An object that is also owned elsewhere outlives the list, so each is marked as removed first.
  for (auto& o : objects_) o->removed_ = true;
  dropLookups();
  objects_.clear();
  templates_.clear();
  removedCount_ = 0;
}

Object* ObjectIndex::firstNamed(const std::string& name) const {
  return firstVisible(findIn(lookups_->byName, name));
}

Object* ObjectIndex::firstTagged(const std::string& tag) const {
  return firstVisible(findIn(lookups_->byTag, tag));
}

std::vector<Object*> ObjectIndex::allTagged(const std::string& tag) const {
  std::vector<Object*> out;
  if (const ObjectSet* set = findIn(lookups_->byTag, tag))
    for (Object* o : *set)
      if (visible(*o)) out.push_back(o);
  return out;
}

// byType is keyed by the exact dynamic type, so asking for a base class finds no derived
// components.
Component* ObjectIndex::firstOfType(std::type_index type) const {
  if (const ComponentSet* set = findIn(lookups_->byType, type))
    for (const ComponentKey& k : *set)
      if (visible(k.component->object())) return k.component;
  return nullptr;
}

Component* ObjectIndex::firstOfTypeNamed(std::string_view typeName) const {
  auto it = typeByName_.find(std::string(typeName));
  return it == typeByName_.end() ? nullptr : firstOfType(it->second);
}

const ComponentSet* ObjectIndex::ofType(std::type_index type) const {
  return findIn(lookups_->byType, type);
}

std::vector<Object*> ObjectIndex::all(bool includeInactive) const {
  std::vector<Object*> out;
  out.reserve(size());
  for (auto& o : objects_)
    if (!o->removed_ && (includeInactive || o->activeInHierarchy())) out.push_back(o.get());
  return out;
}

}  // namespace tess::detail
