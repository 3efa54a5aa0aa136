/*
 * Shows progress pictures from inside a long-running job: progress at zero starts the timing, and
 * a later call that is due asks the caller for a view, draws scene and then UI, and presents.
 */
#include "platform/loading_screen.h"

#include <chrono>

#include "platform/renderer.h"
#include "platform/ui_renderer.h"
#include "platform/window.h"

namespace tess {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kShowsInsideAFrame = false;  // the page shows a frame only when it has ended
#else
constexpr bool kShowsInsideAFrame = true;
#endif

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

WindowLoadingScreen::WindowLoadingScreen(Window& window, SceneRenderer& scene, UiRenderer& ui,
                                         const MeshLibrary& meshes, PictureAt picture, Clock clock)
    : window_(window),
      scene_(scene),
      ui_(ui),
      meshes_(meshes),
      picture_(std::move(picture)),
      clock_(clock ? std::move(clock) : Clock(steadySeconds)) {}

void WindowLoadingScreen::progress(float done) {
  if (!kShowsInsideAFrame) return;
  const double now = clock_();
  if (done <= 0) {
    began_ = now;
    // A last picture dated before the start means none was shown in this run, so only kAfter holds
    // back the first. Starting at 10 s, it is due from 10.1 s, and the next 0.1 s after that one.
    last_ = now - 1;
    return;
  }
  if (now - began_ < kAfter || (last_ >= began_ && now - last_ < kEvery)) return;
  const int w = window_.drawableWidth(), h = window_.drawableHeight();
  const FrameView view = picture_(done, w, h);
  scene_.draw(view, meshes_, w, h);  // the backdrop's colour: there is no camera
  ui_.draw(view, meshes_, w, h);
  window_.present();
  last_ = now;
  ++shown_;
}

}  // namespace tess
