/*
 * Starting StartGame runs a routine that waits out kSeconds and loads the build scene, while
 * LoadingBar separately sizes its fill from scene time; with seconds at zero, only show moves it.
 */
#include "game/shell/start_game.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/shell/scene_names.h"

namespace tess {

void StartGame::onStart() { startRoutine(openBuildScene()); }

Routine StartGame::openBuildScene() {
  co_await WaitSeconds{kSeconds};
  runtime().loadScene(kBuildScene);
}

void LoadingBar::onUpdate() {
  if (seconds > 0) show(float(runtime().sceneTime()) / seconds);
}

void LoadingBar::show(float done) {
  Object* f = barFill.get();
  UIRect* r = f ? f->get<UIRect>() : nullptr;
  if (r) r->size.x = width * std::clamp(done, 0.f, 1.f);
}

}  // namespace tess
