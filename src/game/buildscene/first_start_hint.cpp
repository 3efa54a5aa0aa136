#include "game/buildscene/first_start_hint.h"

#include "engine/operations.h"
#include "engine/runtime.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_rules.h"
#include "game/buildscene/panel_state.h"

namespace tess {

// It greets a player who has just come through the consent gate of the menu, the first
// time only: a build scene started straight (a script, --scene) has no newcomer to greet.
void FirstStartHint::onStart() {
  Settings& store = runtime().settings();
  const bool first = store.getInt(kShownKey) == 0 && store.getInt("PolicyAgreed") == 1;
  if (Object* hint = PanelHint.get()) hint->setActive(first);
  // Once shown it is told: a store that cannot keep it shows it again next time, no worse.
  if (first) store.setInt(kShownKey, 1);
}

// It speaks to the bare build view only: over a panel, a dialog or the camera view it steps
// aside, so that its button never lies over another control.
void FirstStartHint::onUpdate() {
  Object* hint = PanelHint.get();
  if (!hint || !hint->activeSelf()) return;
  const Object* manager = runtime().findWithTag("managerobject");
  const GameManager* gm = manager ? manager->get<GameManager>() : nullptr;
  const bool clear = gm && panelOpen(gm->buildCanvas()) && !panels::anyOpen(*gm);
  for (Object* part : hint->children())
    if (part->activeSelf() != clear) part->setActive(clear);
}

void FirstStartHint::CloseHint() {
  if (Object* hint = PanelHint.get()) hint->setActive(false);
}

void registerFirstStartHintOperations(Operations& ops) {
  ops.add<FirstStartHint>("CloseHint", &FirstStartHint::CloseHint);
}

}  // namespace tess
