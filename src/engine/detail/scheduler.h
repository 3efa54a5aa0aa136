// Timers and routines of components. Timers run in the order they fall due (then by
// creation); they wait in buckets of 1/64 s keyed by due time, so a timer not due costs
// nothing and a due one costs a small sort; a repeating timer ticks on its own grid
// (start + first + k * period). Timers live in reused slots; an id names a slot and its
// generation, so a stale id cancels nothing. Routines resume by what they wait for. Both
// belong to a component and end with its object.
#pragma once

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace tess {
class Log;
class Runtime;
}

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
  struct Timer {
    ComponentRef<Component> owner;
    const void* ownerMemory[2] = {nullptr, nullptr};  // component and object, to prefetch
    double start = 0;
    double first = 0;
    double period = -1;  // < 0: one-shot
    long long ticks = 0;
    std::function<void()> fn;
    std::uint64_t order = 0;       // creation order, breaks ties between equal due times
    std::uint32_t generation = 0;  // odd while the slot holds a live timer
    double due() const { return start + first + double(ticks) * (period > 0 ? period : 0); }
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
  void takeDue(double limit);  // the due entries of the buckets, in order, into batch_
  Due popArrival();
  void warmOwners() const;
  void release(std::uint32_t slot);
  void schedule(std::uint32_t slot);

  std::vector<Timer> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::map<std::int64_t, std::vector<Due>> buckets_;
  std::vector<Due> batch_;     // the due timers of one pass
  std::vector<Due> arrivals_;  // a heap (earliest on top) of timers scheduled during a pass
  bool inPass_ = false;
  std::uint64_t nextOrder_ = 1;
  std::vector<RoutineEntry> routines_;
};

}  // namespace tess::detail
