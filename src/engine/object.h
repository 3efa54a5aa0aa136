// Scene objects: name, tag, activity, hierarchy, transform and components.
// Objects are owned by the runtime; code holds them by reference within one call and by
// Handle across frames. Destroying is deferred to the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/component_list.h"
#include "engine/math.h"
#include "engine/tags.h"

namespace tess {

class Runtime;
class Object;
namespace detail {
struct RuntimeCore;
class ObjectIndex;
class BodySync;
class Scheduler;

// What handles to one object share: the object while it lives. The object and each handle
// hold one count; the last to let go frees it. One thread, so the counts are plain.
struct Anchor {
  union {
    Object* object;
    Anchor* nextFree;  // while no one holds it
  };
  std::uint32_t refs;
  static Anchor* make(Object* o);  // from slabs: a heap chunk each would be twice the size
  static void free(Anchor* a) noexcept;
};

// A text kept once however many objects carry it: a build's thousands of bricks repeat a few
// dozen names and tags. Immutable; counted, so a text goes when its last carrier does.
class SharedText {
 public:
  SharedText() : SharedText(std::string()) {}
  explicit SharedText(const std::string& text);
  explicit SharedText(const char* text) : SharedText(std::string(text)) {}
  SharedText(const SharedText& o) noexcept : entry_(o.entry_) { ++entry_->second; }
  SharedText& operator=(const SharedText& o) noexcept {
    SharedText keep(o);
    std::swap(entry_, keep.entry_);
    return *this;
  }
  ~SharedText();
  const std::string& str() const { return entry_->first; }
  operator const std::string&() const { return entry_->first; }  // NOLINT: reads as the text

 private:
  std::pair<const std::string, std::size_t>* entry_;
};
}  // namespace detail

// A weak reference that knows when its object is gone: one pointer wide, so that the many
// kept per brick (its timers, hooks, draw entry, body) cost little.
class Handle {
 public:
  Handle() = default;
  Handle(const Object* o);  // NOLINT: implicit on purpose, handles are made from objects
  Handle(const Handle& o) noexcept : anchor_(o.anchor_) {
    if (anchor_) ++anchor_->refs;
  }
  Handle(Handle&& o) noexcept : anchor_(std::exchange(o.anchor_, nullptr)) {}
  Handle& operator=(Handle o) noexcept {
    std::swap(anchor_, o.anchor_);
    return *this;
  }
  ~Handle() { release(anchor_); }

  Object* get() const;  // null once the object has been removed
  explicit operator bool() const { return get() != nullptr; }
  Object* operator->() const { return get(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }

 private:
  friend class Object;
  static void release(detail::Anchor* a) noexcept {
    if (a && --a->refs == 0) detail::Anchor::free(a);
  }
  detail::Anchor* anchor_ = nullptr;
};

// A weak reference to a component of an object.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* c);  // NOLINT
  T* get() const { return handle_ ? component_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Handle handle_;
  T* component_ = nullptr;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(Runtime& rt, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Runtime& runtime() const { return *runtime_; }
  std::uint64_t id() const { return id_; }

  const std::string& name() const { return name_.str(); }
  void setName(std::string n);
  const std::string& tag() const { return tag_.str(); }
  void setTag(std::string t);  // takes effect at once
  bool compareTag(const std::string& t) const { return tag_.str() == t; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Destroy at the end of the frame (with children); lookups still see it until then.
  void destroy();
  bool destroyRequested() const { return destroyRequested_; }
  bool isTemplate() const { return isTemplate_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // keepWorld true keeps the world pose; false keeps the local values.
  void setParent(Object* parent, bool keepWorld = true);

  // Transform. Setters on world values convert through the parent.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  Vec3 localEuler() const { return quatToEuler(localRotation_); }
  void setLocalEuler(Vec3 deg) { setLocalRotation(eulerToQuat(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 euler() const { return quatToEuler(rotation()); }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEuler(Vec3 deg) { setRotation(eulerToQuat(deg)); }
  Mat4 worldMatrix() const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  // Orbit about a world axis through a point; position and facing turn together.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Face a point with the world up kept up.
  void lookAt(Vec3 target);
  // Bumped whenever code (not physics) moves the object or a parent.
  std::uint64_t poseVersion() const;
  // Bumped whenever code or physics moves the object or a parent.
  std::uint64_t drawVersion() const;

  // Components.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    // A final type has no subtypes: its exact type id says as much as a cast, for less.
    // The ids sit beside the components in the object, so a lookup touches only the
    // component it finds.
    if constexpr (std::is_final_v<T>) {
      for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_.type(i) == typeid(T)) return static_cast<T*>(components_[i].get());
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* getInChildren() const;  // self first, then descendants depth-first
  const ComponentList& components() const { return components_; }

 private:
  friend class Handle;
  friend struct detail::RuntimeCore;
  friend class detail::ObjectIndex;
  friend class detail::BodySync;
  friend class detail::Scheduler;
  void attach(std::unique_ptr<Component> c);
  // Room for exactly n components, for a copy that knows its count: no doubling, no slack.
  void reserveComponents(std::size_t n) { components_.reserve(n); }
  void markPoseChanged();
  void setWorldPoseFromPhysics(Vec3 p, Quat q);

  // What every frame's lookups read comes first, close together.
  bool active_ = true;
  bool destroyRequested_ = false;
  bool removed_ = false;
  bool isTemplate_ = false;
  bool keepAlive_ = false;
  bool indexed_ = false;     // in the runtime's lookups (scene objects, not templates)
  bool poseQueued_ = false;  // waits in the body sync's list of moved objects
  Object* parent_ = nullptr;
  ComponentList components_;
  detail::SharedText tag_{tags::kUntagged};
  Runtime* runtime_;
  std::uint64_t id_ = 0;
  detail::SharedText name_;
  std::vector<Object*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  std::uint64_t poseVersion_ = 1;
  std::uint64_t physicsPoses_ = 0;
  mutable detail::Anchor* anchor_ = nullptr;  // made by the first handle
};

inline Object* Handle::get() const {
  Object* o = anchor_ ? anchor_->object : nullptr;
  return o && !o->removed_ ? o : nullptr;
}

template <class T>
T* Object::getInChildren() const {
  if (T* t = get<T>()) return t;
  for (Object* c : children_)
    if (T* t = c->getInChildren<T>()) return t;
  return nullptr;
}

template <class T>
ComponentRef<T>::ComponentRef(T* c) : handle_(c ? &c->object() : nullptr), component_(c) {}

}  // namespace tess
