/*
 * Times the scene change with a coroutine and sizes the bar from elapsed scene time.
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
  Object* f = barFill.get();
  UIRect* r = f ? f->get<UIRect>() : nullptr;
  if (!r || seconds <= 0) return;
  // With width 400, 0.25 s of 1 s gives 100; later times stay at 400.
  float done = std::clamp(float(runtime().sceneTime()) / seconds, 0.f, 1.f);
  r->size.x = width * done;
}

}  // namespace tess
