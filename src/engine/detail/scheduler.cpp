#include "engine/detail/scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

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
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = std::uint32_t(slots_.size());
    slots_.emplace_back();
  }
  Timer& t = slots_[slot];
  t.owner = owner;
  t.ownerMemory[0] = owner;
  t.ownerMemory[1] = owner ? &owner->object() : nullptr;
  t.origin = now + first;
  t.period = period;
  t.ticks = 0;
  t.fn = std::move(fn);
  t.order = nextOrder_++;
  ++t.generation;  // now odd: live
  schedule(slot);
  return (TimerId(t.generation) << 32) | slot;
}

Scheduler::Timer* Scheduler::live(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= slots_.size()) return nullptr;
  Timer& t = slots_[slot];
  return t.live() && t.generation == generation ? &t : nullptr;
}

void Scheduler::release(std::uint32_t slot) {
  Timer& t = slots_[slot];
  ++t.generation;  // now even: free; waiting entries of the old timer no longer match
  t.fn = nullptr;
  t.owner = ComponentRef<Component>();
  freeSlots_.push_back(slot);
}

namespace {
constexpr double kBucketsPerSecond = 64;
constexpr double kFarBucket = 4e18;
std::int64_t bucketOf(double at) {
  if (std::isnan(at)) return std::int64_t(kFarBucket);  // never due
  return std::int64_t(std::clamp(std::floor(at * kBucketsPerSecond), -kFarBucket, kFarBucket));
}
// For the heaps: the earliest on top.
bool later(const auto& a, const auto& b) { return b.before(a); }
bool earlier(const auto& a, const auto& b) { return a.before(b); }
}  // namespace

void Scheduler::wait(const Due& d) {
  const std::int64_t bucket = std::max(bucketOf(d.at), cursor_);
  if (bucket - cursor_ < kWheelBuckets) {
    std::vector<Due>& entries = wheel_[std::size_t(bucket % kWheelBuckets)];
    // A bucket filling anew takes the room of one just emptied, which is still in cache.
    if (entries.capacity() == 0 && !spare_.empty()) {
      entries = std::move(spare_.back());
      spare_.pop_back();
    }
    // Kept in order. Repeating timers come back in the order they ran, which is mostly the
    // order they fall due in, so nearly every one goes at the end; the few that go before
    // one made meanwhile are found from the end.
    constexpr int kNearEnd = 8;
    auto at = entries.end();
    for (int k = 0; k < kNearEnd && at != entries.begin() && d.before(*(at - 1)); ++k) --at;
    if (at != entries.begin() && d.before(*(at - 1)))
      at = std::upper_bound(entries.begin(), at, d, earlier<Due, Due>);
    entries.insert(at, d);
    ++onWheel_;
  } else {
    aside_.push_back(d);
    std::push_heap(aside_.begin(), aside_.end(), later<Due, Due>);
  }
}

void Scheduler::refill(std::int64_t upTo) {
  while (!aside_.empty() && bucketOf(aside_.front().at) < upTo) {
    std::pop_heap(aside_.begin(), aside_.end(), later<Due, Due>);
    const Due d = aside_.back();
    aside_.pop_back();
    wait(d);
  }
}

void Scheduler::schedule(std::uint32_t slot) {
  const Timer& t = slots_[slot];
  const Due d{t.due(), t.order, slot, t.generation};
  // Due within the pass that runs: it takes its place among the rest of the batch.
  if (inPass_ && d.at <= passLimit_) {
    arrivals_.push_back(d);
    std::push_heap(arrivals_.begin(), arrivals_.end(), later<Due, Due>);
  } else {
    wait(d);
  }
}

void Scheduler::cancelTimer(TimerId id) {
  const auto slot = std::uint32_t(id & 0xffffffffu);
  if (live(slot, std::uint32_t(id >> 32))) release(slot);
}

void Scheduler::fire(const Due& due) {
  Timer* t = live(due.slot, due.generation);
  if (!t) return;  // cancelled
  Component* owner = t->owner.get();
  if (!owner) {
    release(due.slot);
    return;
  }
  // The callback may cancel its own timer or add others (which can move the slots): it
  // runs from a local, and a repeating timer gets it back if it is still there after.
  std::function<void()> fn = std::move(t->fn);
  const bool repeating = t->period > 0;
  if (repeating) {
    ++t->ticks;
    schedule(due.slot);
  } else {
    release(due.slot);
  }
  guarded(log_, *owner, "timer", [&] { fn(); });
  if (repeating)
    if (Timer* again = live(due.slot, due.generation)) again->fn = std::move(fn);
}

Scheduler::Due Scheduler::popArrival() {
  std::pop_heap(arrivals_.begin(), arrivals_.end(), later<Due, Due>);
  const Due due = arrivals_.back();
  arrivals_.pop_back();
  return due;
}

// The due entries of one bucket (kept in order) into batch_; the rest stay.
void Scheduler::takeBucket(std::int64_t bucket, double limit) {
  std::vector<Due>& entries = wheel_[std::size_t(bucket % kWheelBuckets)];
  if (entries.empty()) return;
  auto notDue = std::partition_point(entries.begin(), entries.end(),
                                     [limit](const Due& d) { return d.at <= limit; });
  batch_.insert(batch_.end(), entries.begin(), notDue);
  onWheel_ -= std::size_t(notDue - entries.begin());
  entries.erase(entries.begin(), notDue);
  if (entries.empty()) spare_.push_back(std::exchange(entries, {}));
}

void Scheduler::takeDue(double limit) {
  batch_.clear();
  const std::int64_t last = std::max(bucketOf(limit), cursor_);
  // Every bucket before `last` is due whole; `last` only up to `limit`.
  for (std::int64_t b = cursor_; b <= last; ++b) {
    cursor_ = b;
    if (onWheel_ == 0) {
      if (aside_.empty()) break;
      // Nothing on the wheel: on to the bucket of the earliest timer waiting aside.
      b = cursor_ = std::min(last, std::max(b, bucketOf(aside_.front().at)));
    }
    refill(b + kWheelBuckets);
    takeBucket(b, limit);
  }
  cursor_ = last;
  refill(cursor_ + kWheelBuckets);
}

void Scheduler::warmOwners() const {
  // In sweeps, each asking for what the previous one brought in: the timers and their
  // owners and objects (more than a line of each: the start of a component or object is
  // rarely all its callback reads), then the objects' tags, then what each owner says its
  // callbacks read (by default its object's components).
  // A prefetch of memory that has gone is harmless; reading it is not: only the objects of
  // owners that are still there are read.
  auto lines = [](const void* at, int count = 2, std::ptrdiff_t from = 0) {
    const char* p = static_cast<const char*>(at) + from;
    for (int i = 0; i < count; ++i) __builtin_prefetch(p + 64 * i);
  };
  for (const Due& d : batch_) lines(&slots_[d.slot]);
  for (const Due& d : batch_) {
    const Timer& t = slots_[d.slot];
    lines(t.ownerMemory[0]);
    // The object's first 128 bytes (what lookups and tags read) and, just before it, its
    // shared owner's counts, which every handle reads.
    if (t.ownerMemory[1]) lines(t.ownerMemory[1], 3, -16);
  }
  auto objectOf = [this](const Due& d) -> const Object* {
    const Component* owner = slots_[d.slot].owner.get();
    return owner ? &owner->object() : nullptr;
  };
  for (const Due& d : batch_)
    if (const Object* o = objectOf(d)) {
      // Callbacks often compare their object's tag, kept in the shared pool of texts.
      __builtin_prefetch(o->tag().data());
    }
  for (const Due& d : batch_)
    if (const Component* owner = slots_[d.slot].owner.get()) owner->warmForTimers();
}

void Scheduler::runTimers(double now) {
  const double limit = now + kTimeEpsilon;
  takeDue(limit);
  if (batch_.empty()) return;
  passLimit_ = limit;
  // A large build has many timers due in one frame, each on memory that has gone cold
  // since its last tick: ask for all of it at once, then run them. Timers that fall due
  // within this pass while these run wait in a heap and run in their place in the order.
  warmOwners();
  inPass_ = true;
  auto arrivalDue = [&] { return !arrivals_.empty() && arrivals_.front().at <= limit; };
  for (const Due& d : batch_) {
    while (arrivalDue() && arrivals_.front().before(d)) fire(popArrival());
    fire(d);
  }
  while (arrivalDue()) fire(popArrival());
  inPass_ = false;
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
      case WaitKind::Seconds:
        due = !endOfFrame && now + kTimeEpsilon >= p.resumeAt;
        break;
      case WaitKind::NextFrame:
        due = !endOfFrame && frame > p.frame;
        break;
      case WaitKind::EndOfFrame:
        due = endOfFrame;
        break;
      case WaitKind::None:
        due = !endOfFrame;
        break;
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
