#include "app/game_setup.h"

#include "content/game_content.h"
#include "content/scenes/demo_scene.h"
#include "engine/runtime.h"

namespace tess {

void registerGame(Runtime& rt) {
  registerContent(rt);
  registerDemoScene(rt);
}

std::string firstScene() { return "MainScene"; }

}  // namespace tess
