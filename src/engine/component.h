// Components: behaviour attached to a scene object. The runtime calls the hooks in the
// order of the frame loop (runtime.h). Every component can be copied: clone() returns a
// fresh component carrying the values a scene editor would set, never run-time state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/math.h"
#include "engine/routine.h"

namespace tess {

class Object;
class Runtime;
namespace detail {
struct RuntimeCore;
class ObjectIndex;
}  // namespace detail

struct Contact {
  Object* other = nullptr;  // the body that touches
  Vec3 point{0};            // first contact point, world space
  Vec3 normal{0};           // unit, from the other body toward the receiver
};

struct PointerEvent {
  int pointer = 0;
  Vec2 position{0};  // screen pixels, origin top-left
};

using TimerId = unsigned long long;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Type name used by the automation mode (`call TYPE.OPERATION`) and by dumps.
  virtual std::string_view typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;

  // Hooks, in the order they run within a frame. The per-frame ones that a type leaves as
  // they are note so, and the runtime stops calling them for that component.
  virtual void onCreate() {}  // at creation (or first activation)
  virtual void onStart() {}   // before the first update
  virtual void onFixedUpdate() { missingHooks_ |= kFixedUpdateHook; }  // every fixed step
  virtual void onContactStart(const Contact&) {}
  virtual void onPress() {}                           // a pointer pressed on this object's body
  virtual void onRelease() {}                         // that press released
  virtual void onPointerDown(const PointerEvent&) {}  // UI: pointer down on this element
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onUpdate() { missingHooks_ |= kUpdateHook; }
  virtual void onLateUpdate() { missingHooks_ |= kLateUpdateHook; }
  virtual void onDestroy() {}
  // UI elements without a Button that still want pointer down/up.
  virtual bool wantsPointer() const { return false; }
  // A hint before a batch of due timers runs: ask for (prefetch) the memory this component's
  // timer callbacks read. By default, the object's components.
  virtual void warmForTimers() const;

  Object& object() const { return *object_; }
  Runtime& runtime() const;

  // Timers and routines belong to this component and end with its object.
  TimerId after(float seconds, std::function<void()> fn);
  TimerId every(float first, float period, std::function<void()> fn);
  void cancelTimer(TimerId id);
  void startRoutine(Routine r);

  bool created() const { return created_; }
  bool started() const { return started_; }

  // The per-frame hooks, as bits.
  static constexpr std::uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;

 private:
  friend class Object;
  friend struct detail::RuntimeCore;
  friend class detail::ObjectIndex;
  Object* object_ = nullptr;
  std::uint64_t order_ = 0;  // attach order across the scene, for creation-order passes
  std::uint8_t missingHooks_ = 0;
  bool created_ = false;
  bool started_ = false;
};

// Boilerplate for the type name (engine components; game components use EditorComponent).
#define TESS_COMPONENT(Type) \
  std::string_view typeName() const override { return #Type; }

// A component whose editor values (what a scene editor sets: references, tunables) live in
// one aggregate `Fields` that it inherits, so the fields read as plain members. A copy takes
// the aggregate whole: a field added to `Fields` can never be left out of a copy. Run-time
// state stays in the component itself and starts fresh in a copy.
//
//   struct FollowFields { Handle target; float speed = 3; };
//   class Follow : public EditorComponent<Follow, FollowFields> {
//    public: static constexpr std::string_view kTypeName = "Follow"; ...
//   };
template <class Self, class Fields>
class EditorComponent : public Component, public Fields {
 public:
  using EditorFields = Fields;
  std::string_view typeName() const override { return Self::kTypeName; }
  std::unique_ptr<Component> clone() const override {
    auto c = std::make_unique<Self>();
    static_cast<Fields&>(*c) = static_cast<const Fields&>(*this);
    return c;
  }
  const Fields& editorFields() const { return *this; }
};

}  // namespace tess
