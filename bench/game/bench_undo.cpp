// What a building step costs the undo history, and what an undo and a redo cost, in builds
// of growing size: the history touches what the step touched, not the build.
#include <benchmark/benchmark.h>

#include "content/game_content.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/bricks/move_stack.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/undo_history.h"

namespace tess {
namespace {

// `count` placed bricks, frozen, and one selected brick to work on.
std::unique_ptr<Runtime> buildWith(int count) {
  auto rt = std::make_unique<Runtime>();
  auto content = registerContent(*rt);
  rt->loadSceneNow("MainScene");
  for (int i = 0; i < count; ++i) {
    int kind = 1 + i % 37;
    float x = -12.f + 0.644f * float(i % 38), z = -10.f + 1.288f * float((i / 38) % 17);
    float y = 0.7728f * float(i / (38 * 17));
    Object& b = rt->instantiate(*content->parts[std::size_t(kind)], {x, y, z}, Quat(1, 0, 0, 0));
    b.setTag("Untagged");
    b.get<Body>()->setKinematic(true);
  }
  rt->frame(1.f / 60.f);
  rt->findComponent<GameManager>()->CreateBricks(8);
  rt->frame(1.f / 60.f);
  return rt;
}

// A move (a step), its undo and its redo; no frame runs, so only the operations count.
void BM_MoveUndoRedo(benchmark::State& state) {
  auto rt = buildWith(int(state.range(0)));
  MoveStack* mover = rt->findComponent<MoveStack>();
  UndoHistory* history = rt->findComponent<UndoHistory>();
  for (auto _ : state) {
    mover->MoveLeft();
    history->Undo();
    history->Redo();
  }
  state.SetLabel(std::to_string(rt->objectCount()) + " objects");
}
BENCHMARK(BM_MoveUndoRedo)->Arg(0)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Two moves, two steps: what the operations cost with their recording, for comparison.
void BM_TwoMoves(benchmark::State& state) {
  auto rt = buildWith(int(state.range(0)));
  MoveStack* mover = rt->findComponent<MoveStack>();
  for (auto _ : state) {
    mover->MoveLeft();
    mover->MoveRight();
  }
}
BENCHMARK(BM_TwoMoves)->Arg(0)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess
