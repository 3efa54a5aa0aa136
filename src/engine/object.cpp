/*
 * Implements scene objects: the counted anchors behind weak handles, the pool of shared names and
 * tags, the growing component list, and a transform stored relative to the parent. World values
 * are worked out on request by walking up the parents, so a move pushes nothing down to the
 * children. Setters change the field first and tell the runtime core afterwards, which therefore
 * sees the new state.
 */
#include "engine/object.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/detail/runtime_core.h"

namespace tess {

Handle::Handle(const Object* o) {
  if (!o) return;
  // The first handle makes the anchor with one count for the object itself and then adds its own,
  // so refs is 2 after it and 3 after a second handle.
  if (!o->anchor_) o->anchor_ = detail::Anchor::make(const_cast<Object*>(o));
  anchor_ = o->anchor_;
  ++anchor_->refs;
}

namespace detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAnchorsOnTheHeap = true;  // each its own allocation: a miscount shows at once
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAnchorsOnTheHeap = true;
#else
constexpr bool kAnchorsOnTheHeap = false;
#endif
#else
constexpr bool kAnchorsOnTheHeap = false;
#endif

// Anchors in slabs, the free ones chained through themselves; never freed, as handles may
// outlive any static that would own them.
struct AnchorSlabs {
  static constexpr std::size_t kSlab = 512;
  std::vector<std::unique_ptr<Anchor[]>> slabs;
  Anchor* free = nullptr;
};

AnchorSlabs& anchorSlabs() {
  static auto* slabs = new AnchorSlabs;
  return *slabs;
}

}  // namespace

Anchor* Anchor::make(Object* o) {
  if constexpr (kAnchorsOnTheHeap) {
    Anchor* a = new Anchor;
    a->object = o;
    a->refs = 1;
    return a;
  }
  AnchorSlabs& s = anchorSlabs();
  // A slab is added just when the free list is empty; its 512 anchors are chained in order and the
  // last one ends the list.
  if (!s.free) {
    Anchor* slab = s.slabs.emplace_back(std::make_unique<Anchor[]>(AnchorSlabs::kSlab)).get();
    for (std::size_t i = 0; i < AnchorSlabs::kSlab; ++i)
      slab[i].nextFree = i + 1 < AnchorSlabs::kSlab ? &slab[i + 1] : nullptr;
    s.free = slab;
  }
  Anchor* a = s.free;
  s.free = a->nextFree;
  a->object = o;
  a->refs = 1;
  return a;
}

void Anchor::free(Anchor* a) noexcept {
  if constexpr (kAnchorsOnTheHeap) {
    delete a;
    return;
  }
  AnchorSlabs& s = anchorSlabs();
  a->nextFree = s.free;
  s.free = a;
}

namespace {
// Never freed: objects may outlive any static that would own it.
std::unordered_map<std::string, std::size_t>& textPool() {
  static auto* pool = new std::unordered_map<std::string, std::size_t>;
  return *pool;
}
}  // namespace

SharedText::SharedText(const std::string& text) {
  auto [it, made] = textPool().try_emplace(text, 0);
  entry_ = &*it;  // elements of an unordered map stay where they are through rehashes
  ++entry_->second;
}

SharedText::~SharedText() {
  // Erases through an iterator because the key given to find lives inside the entry being removed.
  if (--entry_->second == 0) textPool().erase(textPool().find(entry_->first));
}

}  // namespace detail

ComponentList::~ComponentList() {
  // Reset one by one because delete[] would destroy the elements last to first.
  for (std::uint32_t i = 0; i < size_; ++i) items_[i].reset();  // in attach order
  if (capacity_ != kInPlace) {
    delete[] items_;
    delete[] types_.heap;
  }
}

void ComponentList::reserve(std::size_t n) {
  if (n <= capacity_) return;
  // Both arrays are allocated before anything moves, so a failed allocation leaves the list as it
  // was.
  auto items = std::make_unique<Ptr[]>(n);
  auto types = std::make_unique<const std::type_info*[]>(n);
  for (std::uint32_t i = 0; i < size_; ++i) {
    items[i] = std::move(items_[i]);
    types[i] = &type(i);
  }
  if (capacity_ != kInPlace) {
    delete[] items_;
    delete[] types_.heap;
  }
  items_ = items.release();
  types_.heap = types.release();
  capacity_ = static_cast<std::uint32_t>(n);
}

void ComponentList::push_back(Ptr c, const std::type_info& type) {
  if (size_ == capacity_) reserve(std::size_t(capacity_) * 2);
  items_[size_] = std::move(c);
  (capacity_ == kInPlace ? types_.inPlace[size_] : types_.heap[size_]) = &type;
  ++size_;
}

Object::Object(Runtime& rt, std::string name) : runtime_(&rt), name_(name) {}

Object::~Object() {
  if (anchor_) {
    // Clearing the pointer makes the remaining handles read null. The release then gives up the
    // object's own count, and the anchor lives on until the last handle goes.
    anchor_->object = nullptr;
    Handle::release(anchor_);
  }
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::setName(std::string n) {
  // The old text stays alive in this local until the index has been told, even when no other
  // object carries it.
  detail::SharedText before = std::exchange(name_, detail::SharedText(n));
  detail::coreOf(*runtime_).index.nameChanged(*this, before);
}

void Object::setTag(std::string t) {
  detail::SharedText before = std::exchange(tag_, detail::SharedText(t));
  detail::coreOf(*runtime_).index.tagChanged(*this, before);
}

void Object::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (!isTemplate_) detail::coreOf(*runtime_).activationChanged(*this);
}

void Object::destroy() {
  if (isTemplate_) return;
  detail::coreOf(*runtime_).requestDestroy(*this);
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  // The world pose is read while the old parent is still linked. Scale is not converted, so a
  // parent of another scale changes the world size even with keepWorld.
  Vec3 wp = position();
  Quat wr = rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
  }
  markPoseChanged();
}

void Object::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markPoseChanged();
}
void Object::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  markPoseChanged();
}
void Object::setLocalScale(Vec3 s) {
  localScale_ = s;
  markPoseChanged();
}

// Parent scale counts: under an unrotated parent at (10, 0, 0) with scale 2, local (1, 0, 0) lies
// at world (12, 0, 0), and setPosition turns that back into (1, 0, 0).
Vec3 Object::position() const {
  if (!parent_) return localPosition_;
  return Vec3(parent_->worldMatrix() * Vec4(localPosition_, 1));
}

Quat Object::rotation() const {
  if (!parent_) return localRotation_;
  return glm::normalize(parent_->rotation() * localRotation_);
}

void Object::setPosition(Vec3 p) {
  if (!parent_) {
    localPosition_ = p;
  } else {
    localPosition_ = Vec3(glm::inverse(parent_->worldMatrix()) * Vec4(p, 1));
  }
  markPoseChanged();
}

void Object::setRotation(Quat q) {
  q = glm::normalize(q);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  markPoseChanged();
}

Mat4 Object::worldMatrix() const {
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->worldMatrix() * local : local;
}

void Object::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  Vec3 p = position();
  setPosition(point + q * (p - point));
  setRotation(q * rotation());
}

void Object::lookAt(Vec3 target) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction to normalise, so the rotation is
  // kept.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // Yaw about world up, then pitch; the camera frame looks along +z.
  float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  // Positive pitch tips +z downwards, hence the minus: a target straight above gives -90. The
  // clamp stops rounding from taking asin out of its domain, which would yield NaN.
  float pitch = glm::degrees(std::asin(glm::clamp(-dir.y, -1.f, 1.f)));
  setRotation(eulerToQuat({pitch, yaw, 0}));
}

// The counters only grow, so while the chain of parents stays the same a move anywhere in it
// raises the sum: 3 + 1 becomes 3 + 2 when the parent moves.
std::uint64_t Object::poseVersion() const {
  std::uint64_t v = poseVersion_;
  for (const Object* o = parent_; o; o = o->parent_) v += o->poseVersion_;
  return v;
}

std::uint64_t Object::drawVersion() const {
  std::uint64_t v = 0;
  for (const Object* o = this; o; o = o->parent_) v += o->poseVersion_ + o->physicsPoses_;
  return v;
}

void Object::markPoseChanged() {
  ++poseVersion_;
  if (indexed_ && !poseQueued_) detail::coreOf(*runtime_).bodies.poseChanged(*this);
}

void Object::setWorldPoseFromPhysics(Vec3 p, Quat q) {
  // Bodies sit on root objects; physics writes without counting as a teleport.
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  // Counted apart from poseVersion_, so drawVersion() notices the move while poseVersion() stays
  // put.
  ++physicsPoses_;
}

void Object::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  // Taken before the move, since c may already be empty when typeid is evaluated.
  Component* raw = c.get();
  components_.push_back(std::move(c), typeid(*raw));
  detail::coreOf(*runtime_).attached(*raw);
}

}  // namespace tess
