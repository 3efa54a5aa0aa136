// Stored builds opened as a player opens one (the build scene's start rebuilds them), in the
// layouts of bench/layouts, measured headless after the opening:
//   opening  the frames after the start until every body has joined the physics world (the
//            first three), as their sum and their slowest (wall and thread CPU time)
//   idle     a settled frame (every brick frozen, nothing moving) once the opening is long
//            past: what resting bricks cost each frame
// Goals are ratios within one run: idle at 20,000 <= 2x idle at 50, at 100,000 <= 4x; the
// slowest opening frame at 100,000 <= 5.5x the one at 20,000 (linear).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "build_layouts.h"
#include "content/game_content.h"
#include "engine/runtime.h"
#include "engine/settings.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;
const char* const kLayouts[] = {"layers", "dense", "tall", "pile"};

struct Opened {
  std::unique_ptr<Runtime> rt;
  explicit Opened(const std::string& text) {
    RuntimeConfig c;
    c.randomSeed = 1;
    rt = std::make_unique<Runtime>(std::move(c));
    registerContent(*rt);
    rt->settings().setText("Build 1", text);
    rt->settings().setText("SavedScenes", "-Build 1");
    rt->settings().setText("loadscene", "Build 1");
    rt->loadSceneNow("MainScene");
  }
};

// CPU seconds of this thread: on a machine shared with other work a frame's wall time holds
// whatever the others took from it.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_Opening(benchmark::State& state, const char* layout) {
  const std::string text = bench::buildText(layout, int(state.range(0)));
  double slowest = 0, slowestCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto o = std::make_unique<Opened>(text);
    state.ResumeTiming();
    for (int i = 0; i < 3; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const double cpu0 = threadSeconds();
      o->rt->frame(kFrame);
      slowestCpu = std::max(slowestCpu, threadSeconds() - cpu0);
      slowest = std::max(
          slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.PauseTiming();
    o.reset();
    state.ResumeTiming();
  }
  state.counters["slowest_s"] = slowest;
  state.counters["slowestCpu_s"] = slowestCpu;
}

// Opened and settled once per layout and size, for every repetition.
Opened& settledBuild(const char* layout, int bricks) {
  static std::map<std::pair<std::string, int>, std::unique_ptr<Opened>> builds;
  auto& o = builds[{layout, bricks}];
  if (!o) {
    o = std::make_unique<Opened>(bench::buildText(layout, bricks));
    for (int i = 0; i < int(3.f / kFrame); ++i) o->rt->frame(kFrame);  // every check rested
  }
  return *o;
}

void BM_Idle(benchmark::State& state, const char* layout) {
  Opened& o = settledBuild(layout, int(state.range(0)));
  for (auto _ : state) o.rt->frame(kFrame);
  state.counters["objects"] = double(o.rt->objectCount());
}

const bool registered = [] {
  for (const char* layout : kLayouts) {
    for (int n : {50, 5000, 20000, 100000}) {
      benchmark::RegisterBenchmark((std::string("BM_Opening/") + layout).c_str(), BM_Opening,
                                   layout)
          ->Arg(n)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((std::string("BM_Idle/") + layout).c_str(), BM_Idle, layout)
          ->Arg(n)
          ->MinTime(0.2)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace tess
