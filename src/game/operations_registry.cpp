/*
 * Gathers the registration functions of the bricks, build scene, saves, shell and engagement code
 * behind one call, which passes the same Operations object to each in turn and keeps nothing
 * itself.
 */
#include "game/operations_registry.h"

#include "engine/operations.h"
#include "game/bricks/move_left_panel.h"
#include "game/bricks/move_stack.h"
#include "game/bricks/ui_presser.h"
#include "game/buildscene/desktop_controls.h"
#include "game/buildscene/first_start_hint.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/undo_history.h"
#include "game/engagement/engagement.h"
#include "game/saves/scene_buttons.h"
#include "game/shell/graphics_quality.h"
#include "game/shell/menu_script.h"

namespace tess {

void registerGameOperations(Operations& ops) {
  registerGameManagerOperations(ops);
  registerSavesOperations(ops);
  registerShellOperations(ops);
  registerGraphicsQualityOperations(ops);
  registerMoveStackOperations(ops);
  registerUIPresserOperations(ops);
  registerMoveLeftPanelOperations(ops);
  registerEngagementOperations(ops);
  // Adds Undo and Redo, bound to UndoHistory; both wait in its queue while a turn is running.
  registerUndoOperations(ops);
  registerDesktopControlsOperations(ops);
  registerFirstStartHintOperations(ops);
}

}  // namespace tess
