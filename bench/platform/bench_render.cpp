// The windowed picture: what a frame of the build scene costs to draw with 50 and 5,000
// placed bricks of mixed kinds and colours at each quality, side by side in one run, and
// where the start-up to the first picture goes. Needs a display (xvfb-run).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/platform/bench_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "build_layouts.h"
#include "content/brick_catalogue.h"
#include "content/brick_meshes.h"
#include "content/game_content.h"
#include "content/scenes/main_scene_render.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "platform/build_pictures.h"
#include "platform/capture.h"
#include "platform/renderer.h"
#include "platform/ui_renderer.h"
#include "platform/window.h"

namespace tess {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
// Frames before timing: shaders compiled, buffers sized, the still shadow map drawn (bricks
// that just came stand still, so a build is settled from its first frame).
constexpr int kWarmUp = 5;

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// One hidden window with the game's renderers, and the build scene behind it.
struct Stage {
  std::unique_ptr<Window> window;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<UiRenderer> ui;
  std::unique_ptr<Runtime> rt;

  // The build scene with a stored build of `bricks` in `layout` opened (bench/layouts), as
  // the list's open button opens one; `settled`: a few frames run, its bodies have joined.
  explicit Stage(int bricks, const char* layout = "layers", bool settled = true) {
    window = Window::open({.width = kWidth, .height = kHeight, .hidden = true});
    if (!window) return;
    scene = std::make_unique<SceneRenderer>();
    ui = std::make_unique<UiRenderer>(scene->meshDrawer());
    RuntimeConfig config;
    config.screenWidth = window->drawableWidth();
    config.screenHeight = window->drawableHeight();
    rt = std::make_unique<Runtime>(std::move(config));
    registerContent(*rt);
    rt->settings().setText("Build 1", bench::buildText(layout, bricks));
    rt->settings().setText("SavedScenes", "-Build 1");
    rt->settings().setText("loadscene", "Build 1");
    rt->loadSceneNow("MainScene");
    content::addStudDrawingMeshes(rt->meshes());
    scene->setStuds(content::studDrawing(rt->meshes()));
    scene->setSeamless({rt->meshes().find(std::string(content::kGroundTileMeshName))});
    scene->setHorizon(rt->meshes().find(std::string(kHorizonMeshName)));
    for (int i = 0; settled && i < 5; ++i) rt->frame(1.f / 60.f);
  }

  void draw(const FrameView& view) {
    int w = window->drawableWidth(), h = window->drawableHeight();
    scene->draw(view, rt->meshes(), w, h);
    ui->draw(view, rt->meshes(), w, h);
    glFinish();
  }
};

void report(benchmark::State& state, const Stage& s) {
  const RenderStats& r = s.scene->lastFrame();
  state.counters["draws"] = r.drawCalls;
  state.counters["shadowDraws"] = r.shadowDrawCalls;
  state.counters["ktris"] = double(r.triangles) / 1000.0;
  state.counters["shadowKtris"] = double(r.shadowTriangles) / 1000.0;
  state.counters["studs"] = double(r.studsDrawn);
  state.counters["studsCovered"] = double(r.studsCovered);
}

// The picture alone: the scene and UI passes of one fixed frame, finished on the GPU.
void BM_DrawFrame(benchmark::State& state) {
  Stage s(int(state.range(0)));
  if (!s.window) {
    state.SkipWithError("no GL window");
    return;
  }
  s.scene->setQuality(state.range(1) ? RenderQuality::High : RenderQuality::Low);
  FrameView view = s.rt->frameView();
  for (int i = 0; i < kWarmUp; ++i) s.draw(view);  // compiled, sized, settled
  for (auto _ : state) s.draw(view);
  report(state, s);
  state.SetLabel(state.range(1) ? "high" : "low");
}

// The same while one brick moves every frame (a player stepping it): covered studs are found
// again and the shadow map is drawn again each frame.
void BM_DrawFrameOneMoving(benchmark::State& state) {
  Stage s(int(state.range(0)));
  if (!s.window) {
    state.SkipWithError("no GL window");
    return;
  }
  s.scene->setQuality(state.range(1) ? RenderQuality::High : RenderQuality::Low);
  FrameView view = s.rt->frameView();
  DrawItem& moving = view.items.back();
  for (int i = 0; i < kWarmUp; ++i) s.draw(view);
  float step = 0.644f;
  for (auto _ : state) {
    moving.model[3].x += step;
    step = -step;
    s.draw(view);
  }
  report(state, s);
  state.SetLabel(state.range(1) ? "high" : "low");
}

// The whole windowed frame: logic, physics, gathering the frame view, drawing; over the
// layouts "layers" (arg 2 = 0) and "dense" (1), settled (the still shadow map drawn).
const char* const kLayouts[] = {"layers", "dense"};

void BM_WindowedFrame(benchmark::State& state) {
  Stage s(int(state.range(0)), kLayouts[state.range(2)]);
  if (!s.window) {
    state.SkipWithError("no GL window");
    return;
  }
  s.scene->setQuality(state.range(1) ? RenderQuality::High : RenderQuality::Low);
  auto frame = [&] { s.rt->frame(1.f / 60.f, [&] { s.draw(s.rt->frameView()); }); };
  for (int i = 0; i < kWarmUp; ++i) frame();
  for (auto _ : state) frame();
  report(state, s);
  state.SetLabel(std::string(kLayouts[state.range(2)]) + (state.range(1) ? " high" : " low"));
}

// The frames of the first half second after a build opens, windowed at each quality (arg 2:
// 0 low, 1 high): their time and the most draw calls any of them made, the first frame's
// included (bricks that just came are not moving; at high quality it draws the still map).
void BM_OpeningFrames(benchmark::State& state) {
  int most = 0, mostAfterFirst = 0;
  const bool high = state.range(2) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Stage s(int(state.range(0)), kLayouts[state.range(1)], false);
    if (!s.window) {
      state.SkipWithError("no GL window");
      return;
    }
    s.scene->setQuality(high ? RenderQuality::High : RenderQuality::Low);
    state.ResumeTiming();
    for (int i = 0; i < 30; ++i) {
      s.rt->frame(1.f / 60.f, [&] { s.draw(s.rt->frameView()); });
      const RenderStats& r = s.scene->lastFrame();
      most = std::max(most, r.drawCalls + r.shadowDrawCalls);
      if (i > 0) mostAfterFirst = std::max(mostAfterFirst, r.drawCalls + r.shadowDrawCalls);
    }
  }
  state.counters["mostDraws"] = most;
  state.counters["mostDrawsAfterFirst"] = mostAfterFirst;
  state.SetLabel(std::string(kLayouts[state.range(1)]) + (high ? " high" : " low"));
}
BENCHMARK(BM_OpeningFrames)
    ->ArgsProduct({{5000}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The machines are shared: of three runs, the quickest is the one least disturbed.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void qualities(benchmark::internal::Benchmark* b) {
  for (int bricks : {50, 5000})
    for (int high : {0, 1}) b->Args({bricks, high});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3);
  b->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_DrawFrame)->Apply(qualities);
BENCHMARK(BM_DrawFrameOneMoving)->Apply(qualities);
BENCHMARK(BM_WindowedFrame)
    ->ArgsProduct({{50, 5000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.3);

// Peak resident size with the build scene drawn at high quality. The peak is the process's:
// run one size per process (--benchmark_filter=Resident/5000) and subtract the 50 run.
double peakResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void BM_Resident(benchmark::State& state) {
  for (auto _ : state) {
    Stage s(int(state.range(0)));
    if (!s.window) {
      state.SkipWithError("no GL window");
      return;
    }
    for (int i = 0; i < 3; ++i) s.draw(s.rt->frameView());
    state.counters["peakMiB"] = peakResidentMiB();
  }
}
BENCHMARK(BM_Resident)
    ->Arg(50)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Start-up to the first picture, phase by phase, as the windowed game goes through it: the
// window and GL context, the renderers, the runtime with the build scene, the first scene
// and UI passes, and the PNG a screenshot run writes. One cold pass per process is the
// honest figure: run this benchmark alone (--benchmark_filter=StartUp) for it.
void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    auto window = Window::open({.width = kWidth, .height = kHeight, .hidden = true});
    if (!window) {
      state.SkipWithError("no GL window");
      return;
    }
    state.counters["window_ms"] = secondsSince(t) * 1e3;
    t = std::chrono::steady_clock::now();
    SceneRenderer scene;
    UiRenderer ui(scene.meshDrawer());
    state.counters["renderers_ms"] = secondsSince(t) * 1e3;
    t = std::chrono::steady_clock::now();
    RuntimeConfig config;
    config.screenWidth = window->drawableWidth();
    config.screenHeight = window->drawableHeight();
    Runtime rt(std::move(config));
    registerContent(rt);
    rt.loadSceneNow("MainScene");
    content::addStudDrawingMeshes(rt.meshes());
    scene.setStuds(content::studDrawing(rt.meshes()));
    state.counters["scene_ms"] = secondsSince(t) * 1e3;
    t = std::chrono::steady_clock::now();
    int w = window->drawableWidth(), h = window->drawableHeight();
    FrameView view;
    rt.frame(1.f / 60.f, [&] { view = rt.frameView(); });
    state.counters["logic_ms"] = secondsSince(t) * 1e3;
    t = std::chrono::steady_clock::now();
    ui.prepare(view);  // the atlas is built while the scene is drawn, as the game does
    scene.draw(view, rt.meshes(), w, h);
    glFinish();
    state.counters["draw3d_ms"] = secondsSince(t) * 1e3;
    t = std::chrono::steady_clock::now();
    ui.draw(view, rt.meshes(), w, h);
    glFinish();
    state.counters["drawUi_ms"] = secondsSince(t) * 1e3;
    t = std::chrono::steady_clock::now();
    window->present();
    state.counters["present_ms"] = secondsSince(t) * 1e3;
    t = std::chrono::steady_clock::now();
    auto path = std::filesystem::temp_directory_path() / "tessellon-bench-startup.png";
    savePng(path.string(), captureFrame(w, h));
    std::filesystem::remove(path);
    state.counters["png_ms"] = secondsSince(t) * 1e3;
  }
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// A saved build's picture: drawn offscreen at twice 256x144, read back, halved and encoded
// (what a save adds), and the window frame right after it, whose offscreen target is sized
// back to the window (counter frameAfter_ms; compare BM_DrawFrame).
void BM_BuildPicture(benchmark::State& state) {
  Stage s(int(state.range(0)));
  if (!s.window) {
    state.SkipWithError("no GL window");
    return;
  }
  s.scene->setQuality(state.range(1) ? RenderQuality::High : RenderQuality::Low);
  DesktopBuildPictures pictures(*s.scene);
  FrameView view = s.rt->frameView();
  for (int i = 0; i < 3; ++i) s.draw(view);
  double after = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = pictures.renderPng(view, s.rt->meshes(), 256, 144).size();
    state.PauseTiming();
    auto t = std::chrono::steady_clock::now();
    s.draw(view);
    after += secondsSince(t);
    state.ResumeTiming();
  }
  state.counters["frameAfter_ms"] = after * 1e3 / double(state.iterations());
  state.counters["pngKB"] = double(bytes) / 1024.0;
  state.SetLabel(state.range(1) ? "high" : "low");
}
BENCHMARK(BM_BuildPicture)->Apply(qualities);

// One list entry's picture decoded (the list decodes every entry's at each opening).
void BM_DecodeBuildPicture(benchmark::State& state) {
  Stage s(50);
  if (!s.window) {
    state.SkipWithError("no GL window");
    return;
  }
  DesktopBuildPictures pictures(*s.scene);
  const std::string png = pictures.renderPng(s.rt->frameView(), s.rt->meshes(), 256, 144);
  const PictureLimits limits{
      .maxWidth = 256, .maxHeight = 144, .drawnWidth = 78, .drawnHeight = 44};
  for (auto _ : state) benchmark::DoNotOptimize(pictures.decodePng(png, limits));
}
BENCHMARK(BM_DecodeBuildPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess

BENCHMARK_MAIN();
