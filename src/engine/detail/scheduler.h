// Timers and routines of components. Timers wait in a queue ordered by when they are due,
// so only due ones are touched; a repeating timer ticks on its own grid
// (start + first + k * period). Routines resume by what they wait for. Both belong to a
// component and end with its object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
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
    double start = 0;
    double first = 0;
    double period = -1;  // < 0: one-shot
    long long ticks = 0;
    std::function<void()> fn;
    double due() const { return start + first + double(ticks) * (period > 0 ? period : 0); }
  };
  struct RoutineEntry {
    ComponentRef<Component> owner;
    Routine::Handle handle;
  };
  void finished(Routine::Handle h);

  Runtime& rt_;
  Log& log_;
  std::map<TimerId, Timer> timers_;
  std::set<std::pair<double, TimerId>> queue_;
  TimerId nextTimerId_ = 1;
  std::vector<RoutineEntry> routines_;
};

}  // namespace tess::detail
