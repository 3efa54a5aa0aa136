#include "app/game_setup.h"

#include "app/demo_scene.h"
#include "engine/runtime.h"

namespace tess {

void registerGame(Runtime& rt) { registerDemoScene(rt); }

std::string firstScene() { return "Demo"; }

}  // namespace tess
