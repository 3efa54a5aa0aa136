#include "game/operations_registry.h"

#include "engine/operations.h"
#include "game/bricks/move_left_panel.h"
#include "game/bricks/move_stack.h"
#include "game/bricks/ui_presser.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/ads_manager.h"

namespace tess {

void registerGameOperations(Operations& ops) {
  registerGameManagerOperations(ops);
  registerMoveStackOperations(ops);
  registerUIPresserOperations(ops);
  registerMoveLeftPanelOperations(ops);
  registerAdsManagerOperations(ops);
}

}  // namespace tess
