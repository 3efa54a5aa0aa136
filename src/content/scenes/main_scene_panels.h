// The build scene's overlay panels: pause with its restart and exit confirmations, the
// ground and sky colour panels, and the controls that open them from the build view.
#pragma once

#include "content/game_content.h"
#include "engine/runtime.h"

namespace tess {
class GameManager;
// `canvas` is the build view's canvas (tagged "ekran"); the pause panel and its
// confirmations get a canvas of their own, so they show in the camera view too.
void addMainScenePanels(Runtime& rt, Object& canvas, const GameContent& content, GameManager& gm);
}  // namespace tess
