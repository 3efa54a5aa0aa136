// Saved builds with thousands of bricks: composing and reading the text, saving through
// GameManager into a SQLite file, and opening (a build-scene start that rebuilds it).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>

#include "content/game_content.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/buildscene/game_manager.h"
#include "game/saves/build_text.h"

namespace tess {
namespace {

// The build the last save stored.
std::string lastSaved(Runtime& rt) { return saves::buildName(rt.settings().getInt("BuildNo")); }

namespace fs = std::filesystem;

Vec3 gridPlace(int i) {
  return {-12.f + 0.644f * float(i % 38), 0.7728f * float(i / 722),
          -12.f + 1.288f * float((i / 38) % 19)};
}

std::string buildText(int count) {
  std::string text = saves::headerText({0.6f, 0.8f, 0.9f, 1}, {0.4f, 0.6f, 0.35f, 1});
  for (int i = 0; i < count; ++i)
    saves::appendRecord(text, {"Round Brick 2x2(Clone)", gridPlace(i), {0, 90, 0}, {1, 0, 0, 1}});
  return text;
}

void BM_WriteBuildText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(buildText(int(state.range(0))));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteBuildText)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ParseBuildText(benchmark::State& state) {
  const std::string text = buildText(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(saves::parse(text));
  state.SetComplexityN(state.range(0));
  state.SetLabel(std::to_string(text.size() / 1024) + " KiB");
}
BENCHMARK(BM_ParseBuildText)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A build scene over a SQLite file in a temporary folder.
struct FileScene {
  fs::path dir;
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<const GameContent> content;

  FileScene() {
    std::string pattern = (fs::temp_directory_path() / "tess_bench_saves_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    RuntimeConfig config;
    config.settings = openSqliteSettings((dir / "settings.db").string());
    rt = std::make_unique<Runtime>(std::move(config));
    content = registerContent(*rt);
  }
  ~FileScene() {
    rt.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  GameManager& gm() { return *rt->findComponent<GameManager>(); }
  // A started build scene with `count` placed bricks of every kind on the grid.
  void placeBricks(int count) {
    rt->loadSceneNow("MainScene");
    for (int i = 0; i < count; ++i) {
      Object& b =
          rt->instantiate(*content->parts[std::size_t(1 + i % 37)], gridPlace(i), Quat(1, 0, 0, 0));
      b.setTag("Untagged");
      b.get<Body>()->setKinematic(true);
    }
    rt->frame(1.f / 60.f);
  }
};

void BM_SaveScene(benchmark::State& state) {
  FileScene s;
  s.placeBricks(int(state.range(0)));
  GameManager& gm = s.gm();
  for (auto _ : state) {
    gm.SaveScene();
    state.PauseTiming();
    s.rt->settings().setText("SavedScenes", "");  // keep the list (and its rebuild) small
    // As between two saves in the game: the list entries the save replaced end with the frame
    // (without it they pile up, still found by every later search).
    s.rt->frame(1.f / 60.f);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.SetLabel(std::to_string(s.rt->settings().getText(lastSaved(*s.rt)).size() / 1024) + " KiB");
}
BENCHMARK(BM_SaveScene)->Arg(0)->Arg(500)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The floor a save is measured against: the same text composed from records already in hand
// and stored once, with the same three keys in one transaction, in the same kind of store.
// Each pass stores under a new build key, as each save does: rewriting identical content is
// no write at all for SQLite (nothing dirty, no sync), so it would measure no storing.
void BM_SaveFloor(benchmark::State& state) {
  FileScene s;
  s.placeBricks(int(state.range(0)));
  GameManager& gm = s.gm();
  gm.SaveScene();
  const saves::ParsedBuild saved = saves::parse(s.rt->settings().getText(lastSaved(*s.rt)));
  if (!saved.complete() || std::int64_t(saved.bricks.size()) != state.range(0)) {
    state.SkipWithError("the save to copy did not read back whole");
    return;
  }
  Settings& store = s.rt->settings();
  int buildNo = 1;
  for (auto _ : state) {
    std::string text = saves::headerText(*saved.sky, *saved.ground);
    for (const saves::BrickRecord& r : saved.bricks) saves::appendRecord(text, r);
    const std::string name = "Build " + std::to_string(++buildNo);
    store.apply({{"BuildNo", buildNo}, {"SavedScenes", "-" + name}, {name, std::move(text)}});
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveFloor)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A build-scene start with the build to rebuild, against an empty start (Arg 0): the
// difference is what LoadBricks adds (parse, instantiate, bodies, their first frame).
void BM_OpenBuild(benchmark::State& state) {
  FileScene s;
  s.rt->settings().apply(
      {{"SavedScenes", std::string("-Build 1")}, {"Build 1", buildText(int(state.range(0)))}});
  for (auto _ : state) {
    s.rt->settings().setText("loadscene", "Build 1");
    s.rt->loadSceneNow("MainScene");
    s.rt->frame(1.f / 60.f);  // start hooks: the rebuild
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenBuild)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tess
