/*
 * Turns the frame's pointer changes into component hooks, one by one in the order the input holds
 * them, then runs the queued calls. A press files the body and the UI element it hit under the
 * pointer's id, and the release takes those entries out and tells the same objects, wherever the
 * pointer is by then. Objects are kept as handles between the two, since they may be destroyed in
 * the meantime.
 */
#include "engine/detail/pointer_dispatch.h"

#include "engine/detail/hooks.h"
#include "engine/detail/runtime_core.h"
#include "engine/detail/ui_layout.h"
#include "engine/ui.h"

namespace tess::detail {

namespace {

bool handlesPointer(const Object& o) {
  for (auto& c : o.components())
    if (dynamic_cast<const Button*>(c.get()) || c->wantsPointer()) return true;
  return false;
}

// The element that takes a pointer at a screen point: the topmost hit or its nearest
// ancestor that handles pointers.
Object* pointerTarget(const RuntimeCore& core, Vec2 at) {
  auto hits = uiRaycast(core, at);
  if (!hits.empty())
    for (Object* o = hits.front(); o; o = o->parent())
      if (handlesPointer(*o)) return o;
  return nullptr;
}

}  // namespace

void PointerDispatch::reset() {
  pressedBodies_.clear();
  pressedUI_.clear();
  selectedUI = Handle();
}

void PointerDispatch::dispatch() {
  for (const PointerChange& ch : core_.input.pointerChanges()) {
    if (ch.down)
      down(ch.pointer, ch.position);
    else
      up(ch.pointer, ch.position);
  }
  runCalls();
}

void PointerDispatch::down(int pointer, Vec2 at) {
  PointerEvent ev{pointer, at};
  // A press on a body first, then the UI: both hear the same press.
  if (Object* hit = core_.bodies.pick(at)) {
    pressedBodies_[pointer] = hit;
    forEachCreated(core_.log, *hit, "press", [](Component& c) { c.onPress(); });
  }
  Object* target = pointerTarget(core_, at);
  // The old selection goes on every press, even one that finds no UI target or a target without a
  // button.
  selectedUI = Handle();
  if (!target) return;
  pressedUI_[pointer] = target;
  if (Button* b = target->get<Button>()) {
    selectedUI = target;
    if (b->interactable) b->pressedBy_ = pointer;
  }
  forEachCreated(core_.log, *target, "pointerDown", [&](Component& c) { c.onPointerDown(ev); });
}

void PointerDispatch::up(int pointer, Vec2 at) {
  PointerEvent ev{pointer, at};
  if (auto it = pressedUI_.find(pointer); it != pressedUI_.end()) {
    // Copied out because the erase ends the iterator, and erased before any hook runs.
    Handle h = it->second;
    pressedUI_.erase(it);
    if (Object* target = h.get()) {
      forEachCreated(core_.log, *target, "pointerUp", [&](Component& c) { c.onPointerUp(ev); });
      // The pointerUp hooks may have destroyed the target, so the handle is asked again before the
      // raw pointer is used.
      Button* b = h.get() ? target->get<Button>() : nullptr;
      if (b && b->pressedBy_ == pointer) {
        b->pressedBy_ = -1;
        // Hit-tested afresh at the release point: dragging off the button gives no click, while a
        // release on a child that handles no pointers still resolves to the button.
        bool over = pointerTarget(core_, at) == target;
        if (over && b->interactable && target->activeInHierarchy()) {
          try {
            b->click();
          } catch (const std::exception& e) {
            core_.log.write(std::string("Button click failed: ") + e.what());
          }
        }
      }
    }
  }
  if (auto it = pressedBodies_.find(pointer); it != pressedBodies_.end()) {
    Handle h = it->second;
    pressedBodies_.erase(it);
    if (Object* o = h.get())
      forEachCreated(core_.log, *o, "release", [](Component& c) { c.onRelease(); });
  }
}

// With A and B queued and A queueing C, the loop runs A and B from the vector swapped out, and C
// lands in the emptied calls_.
void PointerDispatch::runCalls() {
  // Calls queued while these run wait for the next frame.
  for (auto& fn : std::exchange(calls_, {})) fn();
}

}  // namespace tess::detail
