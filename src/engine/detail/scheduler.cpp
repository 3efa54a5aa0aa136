#include "engine/detail/scheduler.h"

#include <algorithm>

#include "engine/detail/hooks.h"
#include "engine/detail/runtime_core.h"

namespace tess {

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::Seconds;
  p.resumeAt = p.runtime->time() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.frame = p.runtime->frameCount();
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::EndOfFrame;
  p.frame = p.runtime->frameCount();
}

namespace detail {

void Scheduler::clear() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

TimerId Scheduler::addTimer(Component* owner, double now, double first, double period,
                            std::function<void()> fn) {
  TimerId id = nextTimerId_++;
  Timer t;
  t.owner = owner;
  t.start = now;
  t.first = first;
  t.period = period;
  t.fn = std::move(fn);
  queue_.insert({t.due(), id});
  timers_.emplace(id, std::move(t));
  return id;
}

void Scheduler::cancelTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  queue_.erase({it->second.due(), id});
  timers_.erase(it);
}

void Scheduler::runTimers(double now) {
  while (!queue_.empty() && queue_.begin()->first <= now + kTimeEpsilon) {
    auto [due, id] = *queue_.begin();
    queue_.erase(queue_.begin());
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;
    Timer& t = it->second;
    Component* owner = t.owner.get();
    if (!owner) {
      timers_.erase(it);
      continue;
    }
    std::function<void()> fn = t.fn;
    if (t.period > 0) {
      ++t.ticks;
      queue_.insert({t.due(), id});
    } else {
      timers_.erase(it);
    }
    guarded(log_, *owner, "timer", [&] { fn(); });
  }
}

void Scheduler::finished(Routine::Handle h) {
  if (std::exception_ptr failure = h.promise().failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      log_.write(std::string("Routine failed: ") + e.what());
    } catch (...) {
      log_.write("Routine failed");
    }
  }
  h.destroy();
}

void Scheduler::startRoutine(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  h.promise().runtime = &rt_;
  h.resume();  // runs until its first wait
  if (h.done()) {
    finished(h);
    return;
  }
  routines_.push_back({ComponentRef<Component>(owner), h});
}

void Scheduler::resumeRoutines(bool endOfFrame, double now, unsigned long long frame) {
  // Routines started while resuming wait for the next pass.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = routines_[i];
    if (!e.handle) continue;
    if (!e.owner.get()) {
      e.handle.destroy();
      e.handle = {};
      continue;
    }
    auto& p = e.handle.promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::Seconds: due = !endOfFrame && now + kTimeEpsilon >= p.resumeAt; break;
      case WaitKind::NextFrame: due = !endOfFrame && frame > p.frame; break;
      case WaitKind::EndOfFrame: due = endOfFrame; break;
      case WaitKind::None: due = !endOfFrame; break;
    }
    if (!due) continue;
    p.wait = WaitKind::None;
    Routine::Handle h = e.handle;
    h.resume();  // may start routines: routines_ can grow, so `e` is not used after this
    if (h.done()) {
      routines_[i].handle = {};
      finished(h);
    }
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

}  // namespace detail
}  // namespace tess
