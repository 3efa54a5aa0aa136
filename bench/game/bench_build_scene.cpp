// The build scene as it grows: bricks spawned, stepped and stacked by copies through the
// game's own operations, as a player builds, then measured headless (logic and physics).
//   frame      one frame with a selected brick stepped each frame, at 50 .. 20,000 bricks
//   add        one spawn (which replaces the previous, unmoved spawn) and its frame; and the
//              spawn operation alone
//   reload     the build scene reloaded over that many placed bricks
//   frameview  gathering what a windowed frame draws
// Goals are ratios within one run: frame(5,000) <= 2x frame(50), frame(20,000) <= 4x,
// add at 20,000 <= 2x add at 100, reload linear in the bricks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "content/brick_catalogue.h"
#include "content/game_content.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/bricks/move_stack.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;

RuntimeConfig benchConfig() {
  RuntimeConfig c;
  c.randomSeed = 1;
  return c;
}

struct Build {
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(benchConfig());
  std::shared_ptr<const GameContent> content = registerContent(*rt);
  GameManager* gm = nullptr;
  MoveStack* mover = nullptr;
  bool nextStepForward = true;  // the stepped brick goes to and fro between the same places
  Build() {
    rt->loadSceneNow("MainScene");
    rt->frame(kFrame);
    gm = rt->findComponent<GameManager>();
    mover = rt->findComponent<MoveStack>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame(kFrame);
  }
  void step(void (MoveStack::*op)(), int times) {
    for (int i = 0; i < times; ++i) {
      (mover->*op)();
      frames(1);
    }
  }
};

// Kinds of at most 2x2 studs that stand square on what is under them: a column of them
// never leans into the next one.
std::vector<int> columnKinds() {
  std::vector<int> kinds;
  for (const auto& k : content::brickKinds())
    if (k.cellsX <= 2 && k.cellsZ <= 2 && k.shape != content::BrickShape::Slope &&
        k.shape != content::BrickShape::Figure)
      kinds.push_back(k.kind);
  return kinds;
}

// Columns on a grid four steps apart; each is spawned at the spawn point, stepped along the
// near edge to its lane, forward to its row (far rows of a lane first, so the way is clear),
// and stacked by copies; then everything freezes. The spawn row itself stays free.
std::unique_ptr<Build> builtBy(int bricks) {
  auto b = std::make_unique<Build>();
  const std::vector<int> kinds = columnKinds();
  constexpr int kLanes = 9, kRows = 9, kSpacing = 4;
  const int columns = std::min(bricks, kLanes * kRows);
  int placed = 0;
  for (int c = 0; c < columns; ++c) {
    const int lane = c / kRows - kLanes / 2;  // -4 .. 4
    const int row = kRows - 1 - c % kRows;    // far first
    const int height = (bricks - placed) / (columns - c);
    b->gm->SelectColor(c % 29);
    b->gm->CreateBricks(kinds[std::size_t(c) % kinds.size()]);
    b->frames(1);
    b->step(lane < 0 ? &MoveStack::MoveLeft : &MoveStack::MoveRight, std::abs(lane) * kSpacing);
    b->step(&MoveStack::MoveForward, kSpacing * (row + 1));
    b->step(&MoveStack::MoveDown, height - 1);
    placed += height;
  }
  b->frames(int(2.5f / kFrame));  // every placed brick frozen
  return b;
}

// Built once per size and shared by the benchmarks that only add a brick or step one.
Build& sharedBuild(int bricks) {
  static std::map<int, std::unique_ptr<Build>> builds;
  auto& b = builds[bricks];
  if (!b) {
    b = builtBy(bricks);
    b->gm->CreateBricks(8);  // the brick that will be stepped
    b->frames(1);
  }
  return *b;
}

void labelled(benchmark::State& state, Build& b) {
  state.counters["objects"] = double(b.rt->objectCount());
  state.counters["bodies"] = double(b.rt->physics().bodyCount());
}

void BM_Frame(benchmark::State& state) {
  Build& b = sharedBuild(int(state.range(0)));
  for (auto _ : state) {
    (b.nextStepForward ? b.mover->MoveForward() : b.mover->MoveBack());
    b.nextStepForward = !b.nextStepForward;
    b.rt->frame(kFrame);
  }
  labelled(state, b);
}
BENCHMARK(BM_Frame)->Arg(50)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One spawn (unmoved, so the next one replaces it) and the frame that starts it; with
// `operationOnly`, the time of the spawn operation alone (the frame runs untimed).
void addBrick(benchmark::State& state, bool operationOnly) {
  Build& b = sharedBuild(int(state.range(0)));
  int kind = 1;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    b.gm->CreateBricks(kind);
    auto t1 = std::chrono::steady_clock::now();
    b.rt->frame(kFrame);
    auto t2 = std::chrono::steady_clock::now();
    state.SetIterationTime(
        std::chrono::duration<double>(operationOnly ? t1 - t0 : t2 - t0).count());
    kind = kind % 30 + 1;
  }
  b.gm->markMoveStarted();  // keep the last one for the frame benchmark's stepping
  b.gm->CreateBricks(8);
  b.rt->frame(kFrame);
  labelled(state, b);
}
void BM_AddBrick(benchmark::State& state) { addBrick(state, false); }
void BM_AddBrickOperation(benchmark::State& state) { addBrick(state, true); }
BENCHMARK(BM_AddBrick)->Arg(100)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddBrickOperation)
    ->Arg(100)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Placed bricks made as copies of the templates straight onto the grid (faster to set up
// than building them; a reload only cares how many there are).
std::unique_ptr<Build> placedGrid(int count) {
  auto b = std::make_unique<Build>();
  for (int i = 0; i < count; ++i) {
    int kind = 1 + i % 37;
    float x = -12.f + 0.644f * float(i % 38), z = -12.f + 1.288f * float((i / 38) % 19);
    float y = 0.7728f * float(i / (38 * 19));
    Object& o =
        b->rt->instantiate(*b->content->parts[std::size_t(kind)], {x, y, z}, Quat(1, 0, 0, 0));
    o.setTag("Untagged");
    o.get<Body>()->setKinematic(true);
  }
  b->frames(3);
  return b;
}

void BM_Reload(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto b = placedGrid(int(state.range(0)));
    state.ResumeTiming();
    b->rt->loadSceneNow("MainScene");
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Reload)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrameView(benchmark::State& state) {
  Build& b = sharedBuild(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(b.rt->frameView());
  labelled(state, b);
}
BENCHMARK(BM_FrameView)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess
