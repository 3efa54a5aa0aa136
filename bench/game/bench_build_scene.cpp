// The build scene with thousands of placed bricks: what one frame costs headless, and what
// gathering a frame's drawing costs.
#include <benchmark/benchmark.h>

#include "content/game_content.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

// A build scene with `count` placed bricks on the plate, after their first freeze.
std::unique_ptr<Runtime> sceneWith(int count) {
  auto rt = std::make_unique<Runtime>();
  auto content = registerContent(*rt);
  rt->loadSceneNow("MainScene");
  for (int i = 0; i < count; ++i) {
    int kind = 1 + i % 37;
    float x = -12.f + 0.644f * float(i % 38), z = -12.f + 1.288f * float((i / 38) % 19);
    float y = 0.7728f * float(i / (38 * 19));
    Object& b = rt->instantiate(*content->parts[std::size_t(kind)], {x, y, z}, Quat(1, 0, 0, 0));
    b.setTag("Untagged");
    b.get<Body>()->setKinematic(true);
  }
  for (int i = 0; i < 180; ++i) rt->frame(1.f / 60.f);
  return rt;
}

void BM_FrameWithPlacedBricks(benchmark::State& state) {
  auto rt = sceneWith(int(state.range(0)));
  for (auto _ : state) rt->frame(1.f / 60.f);
  state.SetLabel(std::to_string(rt->objectCount()) + " objects");
}
BENCHMARK(BM_FrameWithPlacedBricks)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_FrameView(benchmark::State& state) {
  auto rt = sceneWith(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rt->frameView());
}
BENCHMARK(BM_FrameView)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_SpawnAndStep(benchmark::State& state) {
  auto rt = sceneWith(int(state.range(0)));
  GameManager* gm = rt->findComponent<GameManager>();
  for (auto _ : state) {
    gm->CreateBricks(8);
    rt->frame(1.f / 60.f);
  }
}
BENCHMARK(BM_SpawnAndStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess
