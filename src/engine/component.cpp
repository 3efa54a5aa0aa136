#include "engine/component.h"

#include "engine/object.h"
#include "engine/runtime.h"

namespace tess {

Runtime& Component::runtime() const { return object_->runtime(); }

TimerId Component::after(float seconds, std::function<void()> fn) {
  return runtime().addTimer(this, seconds, -1, std::move(fn));
}

TimerId Component::every(float first, float period, std::function<void()> fn) {
  return runtime().addTimer(this, first, period, std::move(fn));
}

void Component::cancelTimer(TimerId id) { runtime().cancelTimer(id); }

void Component::startRoutine(Routine r) { runtime().startRoutine(this, std::move(r)); }

}  // namespace tess
