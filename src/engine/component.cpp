/*
 * Passes timers and routines to the runtime's scheduler with this component as their owner. The
 * runtime is reached through the object, so the component must be attached first.
 */
#include "engine/component.h"

#include "engine/detail/runtime_core.h"
#include "engine/object.h"

namespace tess {

Runtime& Component::runtime() const { return object_->runtime(); }

void Component::warmForTimers() const {
  for (const auto& c : object_->components()) {
    const char* at = reinterpret_cast<const char*>(c.get());
    // The two prefetches, 64 bytes apart, are only hints and change no state.
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
  }
}

TimerId Component::after(float seconds, std::function<void()> fn) {
  detail::RuntimeCore& core = detail::coreOf(runtime());
  // The -1 stands where every() passes its period: this timer does not repeat.
  return core.scheduler.addTimer(this, core.time, seconds, -1, std::move(fn));
}

TimerId Component::every(float first, float period, std::function<void()> fn) {
  detail::RuntimeCore& core = detail::coreOf(runtime());
  return core.scheduler.addTimer(this, core.time, first, period, std::move(fn));
}

void Component::cancelTimer(TimerId id) { detail::coreOf(runtime()).scheduler.cancelTimer(id); }

void Component::startRoutine(Routine r) {
  detail::coreOf(runtime()).scheduler.startRoutine(this, std::move(r));
}

}  // namespace tess
