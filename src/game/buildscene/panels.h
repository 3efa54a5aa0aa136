// Registration of the build scene's panel operations (GameManager, panels.cpp).
#pragma once

namespace tess {
class Operations;
// ShowPauseMenu, RestartGame, PanelGroundShow, ... by name, for bindings and `call`.
void registerPanelOperations(Operations& ops);
}  // namespace tess
