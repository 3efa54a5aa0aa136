#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "probe.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;

void advance(Runtime& rt, float seconds, float dt = kFrame) {
  int n = int(std::lround(seconds / dt));
  for (int i = 0; i < n; ++i) rt.frame(dt);
}

struct Host : Probe {
  using Probe::Probe;
};

TEST(Timers, RepeatingTimerTicksOnTheFixedGridWhateverTheFrameTimes) {
  for (float dt : {1.f / 60.f, 1.f / 30.f, 0.07f}) {
    Runtime rt;
    auto log = std::make_shared<ProbeLog>();
    Object& o = rt.create("O");
    Probe& p = o.add<Probe>(log);
    std::vector<double> ticks;
    double start = rt.time();
    p.every(1.f, 0.3f, [&] { ticks.push_back(rt.time() - start); });
    advance(rt, 2.05f, dt);
    // Due at 1.0, 1.3, 1.6, 1.9: each fires in the first frame at or after its due time.
    ASSERT_EQ(ticks.size(), 4u) << dt;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      double due = 1.0 + 0.3 * double(k);
      EXPECT_GE(ticks[k], due - 1e-6) << dt;
      EXPECT_LT(ticks[k], due + dt + 1e-6) << dt;
    }
  }
}

TEST(Timers, OneShotFiresOnceAndTimersEndWithTheirObject) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  Object& a = rt.create("A");
  Object& b = rt.create("B");
  int once = 0, repeat = 0;
  a.add<Probe>(log).after(0.5f, [&] { ++once; });
  b.add<Probe>(log).every(0.1f, 0.1f, [&] { ++repeat; });
  advance(rt, 1);
  EXPECT_EQ(once, 1);
  int before = repeat;
  EXPECT_GE(before, 9);
  b.destroy();
  advance(rt, 1);
  EXPECT_LE(repeat, before + 1);  // at most the tick of the frame it was destroyed in
}

// Many timers fall due in one frame: they run in the order they fall due, equal times in
// the order they were made, and what they do to each other takes effect at once.
TEST(Timers, DueTogetherRunInDueThenCreationOrderAndSeeEachOthersChanges) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  Object& o = rt.create("O");
  Probe& p = o.add<Probe>(log);
  std::vector<std::string> trace;
  TimerId doomed = 0, self = 0;
  p.after(0.30f, [&] { trace.push_back("late"); });
  p.after(0.25f, [&] {
    trace.push_back("first");
    p.cancelTimer(doomed);                                        // due in this frame: never runs
    p.after(0.f, [&] { trace.push_back("made now, due now"); });  // due at the frame's time
  });
  p.after(0.25f, [&] { trace.push_back("second, same time"); });
  doomed = p.after(0.27f, [&] { trace.push_back("cancelled"); });
  self = p.every(0.28f, 0.01f, [&] {
    trace.push_back("repeating");
    p.cancelTimer(self);  // a repeating timer that ends itself ticks once
  });
  // A repeating timer's later ticks in the same frame take their place among the others.
  p.every(0.27f, 0.05f, [&] { trace.push_back("tick"); });
  rt.frame(0.4f);  // one long frame: all of them are due
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "second, same time", "tick", "repeating",
                                             "late", "tick", "tick", "made now, due now"}));
  trace.clear();
  rt.frame(0.4f);  // 0.42 .. 0.77
  EXPECT_EQ(trace, std::vector<std::string>(8, "tick"));
}

// Timers far ahead (minutes), frames that jump far at once, and timers made out of order or
// already overdue: each runs once per due time, in due order, in the first frame at or
// after it.
TEST(Timers, FarAheadOverdueAndOutOfOrderRunInDueOrder) {
  struct Made {
    float first, period;  // period < 0: one-shot
    std::string name;
  };
  struct Case {
    std::vector<Made> timers;
    // Frame lengths, in turn; the last then repeats until half a second past the latest first
    // due time.
    std::vector<float> frames;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // Minutes ahead, reached by ordinary frames.
      {{{850, -1, "advert"}, {200, 300, "repeat"}},
       {0.5f},
       {"repeat", "repeat", "repeat", "advert"}},
      // One frame leaps past all of them: a repeating timer ticks once per period, in place.
      {{{999, -1, "c"}, {5, -1, "a"}, {100, 250, "r"}, {300, -1, "b"}},
       {1000.f},
       {"a", "r", "b", "r", "r", "r", "c"}},
      // Made in reverse order of due time, close together.
      {{{0.54f, -1, "4"}, {0.53f, -1, "3"}, {0.52f, -1, "2"}, {0.51f, -1, "1"}},
       {1.f / 60.f},
       {"1", "2", "3", "4"}},
      // Overdue when made: the next frame runs it, before later ones.
      {{{0.2f, -1, "later"}, {-5, -1, "overdue"}}, {1.f / 60.f}, {"overdue", "later"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Runtime rt;
    auto log = std::make_shared<ProbeLog>();
    Probe& p = rt.create("O").add<Probe>(log);
    std::vector<std::string> trace;
    float last = 0;
    for (const Made& m : c.timers) {
      last = std::max(last, m.first);
      auto note = [&trace, name = m.name] { trace.push_back(name); };
      if (m.period < 0)
        p.after(m.first, note);
      else
        p.every(m.first, m.period, note);
    }
    const double end = rt.time() + std::max(last, 0.f) + 0.5;
    for (float dt : c.frames) rt.frame(dt);
    while (rt.time() < end) rt.frame(c.frames.back());
    EXPECT_EQ(trace, c.expected) << "case " << i;
  }
}

Routine blink(std::vector<std::string>& trace, Runtime& rt) {
  trace.push_back("begin");
  co_await WaitSeconds{0.5f};
  trace.push_back("after 0.5 at " + std::to_string(int(std::lround(rt.time() * 100))));
  co_await NextFrame{};
  trace.push_back("next frame");
  co_await EndOfFrame{};
  trace.push_back("end of frame");
}

TEST(Routines, RunUntilTheirFirstWaitThenResumeWhenDue) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  Probe& p = rt.create("O").add<Probe>(log);
  std::vector<std::string> trace;
  p.startRoutine(blink(trace, rt));
  ASSERT_EQ(trace.size(), 1u);  // synchronously up to the first wait
  advance(rt, 0.49f);
  EXPECT_EQ(trace.size(), 1u);
  rt.frame(kFrame);
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[1], "after 0.5 at 50");
  bool drewBeforeEnd = false;
  rt.frame(kFrame, [&] { drewBeforeEnd = trace.size() == 3; });
  EXPECT_TRUE(drewBeforeEnd);   // "next frame" ran before drawing
  ASSERT_EQ(trace.size(), 4u);  // "end of frame" resumed after drawing, same frame
}

Routine forever(int& count) {
  for (;;) {
    ++count;
    co_await NextFrame{};
  }
}

Routine failing() {
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST(Routines, EndWithTheirObjectAndFailuresAreLogged) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  Object& o = rt.create("O");
  Probe& p = o.add<Probe>(log);
  int count = 0;
  p.startRoutine(forever(count));
  p.startRoutine(failing());
  advance(rt, 0.1f);
  EXPECT_TRUE(rt.log().contains("Routine failed: boom"));
  int seen = count;
  o.destroy();
  advance(rt, 0.1f);
  EXPECT_LE(count, seen + 1);
}

}  // namespace
}  // namespace tess
