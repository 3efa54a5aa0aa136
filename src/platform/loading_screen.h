// The loading screen drawn in the window while work holds a frame up (a big build being made):
// the caller's picture of it at the progress reported, presented at once. Only once the work
// has gone on for kAfter, then at most every kEvery, so a small build is made before any
// picture is due and a big one spends little of its time on them. In a browser page nothing
// drawn inside a frame shows before the frame ends, so there it draws nothing.
// Needs a current GL context for its whole life.
#pragma once

#include <functional>

#include "engine/services.h"

namespace tess {

class SceneRenderer;
class UiRenderer;
class Window;

class WindowLoadingScreen final : public LoadingScreen {
 public:
  static constexpr double kAfter = 0.1, kEvery = 0.1;  // seconds
  using PictureAt = std::function<FrameView(float done, int width, int height)>;
  using Clock = std::function<double()>;  // seconds, rising

  // `clock`: the steady clock unless given.
  WindowLoadingScreen(Window& window, SceneRenderer& scene, UiRenderer& ui,
                      const MeshLibrary& meshes, PictureAt picture, Clock clock = {});

  void progress(float done) override;
  int picturesShown() const { return shown_; }

 private:
  Window& window_;
  SceneRenderer& scene_;
  UiRenderer& ui_;
  const MeshLibrary& meshes_;
  PictureAt picture_;
  Clock clock_;
  double began_ = 0, last_ = -1;  // last_ < began_: none shown since the work began
  int shown_ = 0;
};

}  // namespace tess
