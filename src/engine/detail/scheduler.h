// Timers and routines of components. Timers run in the order they fall due (then by
// creation); they wait on a wheel of buckets of 1/64 s, each kept in order, that covers the
// next few seconds (later ones wait aside until the wheel reaches them): a timer not due
// costs nothing, and a repeating one goes back onto the wheel without sorting or allocating.
// A repeating timer ticks on its own grid (start + first + k * period). Timers live in
// reused slots; an id names a slot and its generation, so a stale id cancels nothing.
// Routines resume by what they wait for. Both belong to a component and end with its object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace tess {
class Log;
class Runtime;
}  // namespace tess

namespace tess::detail {

inline constexpr double kTimeEpsilon = 1e-6;

class Scheduler {
 public:
  Scheduler(Runtime& rt, Log& log) : rt_(rt), log_(log) {}
  ~Scheduler() { clear(); }
  void clear();  // ends every routine (before the objects they refer to go)

  TimerId addTimer(Component* owner, double now, double first, double period,
                   std::function<void()> fn);
  void cancelTimer(TimerId id);
  void runTimers(double now);

  void startRoutine(Component* owner, Routine r);
  void resumeRoutines(bool endOfFrame, double now, unsigned long long frame);

 private:
  // What firing reads comes first; a slot is two whole cache lines, both warmed together.
  struct alignas(64) Timer {
    std::uint32_t generation = 0;  // odd while the slot holds a live timer
    double period = -1;            // < 0: one-shot
    ComponentRef<Component> owner;
    std::function<void()> fn;
    const void* ownerMemory[2] = {nullptr, nullptr};  // component and object, to prefetch
    double origin = 0;                                // start + first: the first tick
    long long ticks = 0;
    std::uint64_t order = 0;  // creation order, breaks ties between equal due times
    double due() const { return origin + double(ticks) * (period > 0 ? period : 0); }
    bool live() const { return generation % 2 == 1; }
  };
  struct Due {
    double at;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
    bool before(const Due& o) const { return at != o.at ? at < o.at : order < o.order; }
  };
  struct RoutineEntry {
    ComponentRef<Component> owner;
    Routine::Handle handle;
  };
  void finished(Routine::Handle h);

  Runtime& rt_;
  Log& log_;
  Timer* live(std::uint32_t slot, std::uint32_t generation);
  void fire(const Due& due);
  void takeDue(double limit);  // the due entries of the wheel, in order, into batch_
  void takeBucket(std::int64_t bucket, double limit);
  void wait(const Due& d);         // onto the wheel, or aside when beyond it
  void refill(std::int64_t upTo);  // what waits aside and falls before upTo, onto the wheel
  Due popArrival();
  void warmOwners() const;
  void release(std::uint32_t slot);
  void schedule(std::uint32_t slot);

  static constexpr std::int64_t kWheelBuckets = 256;  // 4 s ahead

  std::vector<Timer> slots_;
  std::vector<std::uint32_t> freeSlots_;
  // Bucket b of the wheel (cursor_ <= b < cursor_ + kWheelBuckets) is wheel_[b % size];
  // one due before cursor_ waits in cursor_'s. Room once made is kept and handed on.
  std::vector<std::vector<Due>> wheel_ = std::vector<std::vector<Due>>(kWheelBuckets);
  std::int64_t cursor_ = 0;
  std::size_t onWheel_ = 0;
  std::vector<std::vector<Due>> spare_;  // the room of emptied buckets, latest last
  std::vector<Due> aside_;               // a heap (earliest on top) of timers beyond the wheel
  std::vector<Due> batch_;               // the due timers of one pass
  std::vector<Due> arrivals_;            // a heap (earliest on top) of timers due within a pass
  bool inPass_ = false;
  double passLimit_ = 0;
  std::uint64_t nextOrder_ = 1;
  std::vector<RoutineEntry> routines_;
};

}  // namespace tess::detail
