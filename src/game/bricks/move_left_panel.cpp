/*
 * Scrolls a list in fixed notches: a press moves it once, and holding on lets a repeating timer
 * move it further. ispresing follows the pointer, while pressed, set after the hold delay, opens
 * the timer's gate. The notch count lives in GameManager and bounds both directions; without a
 * manager or panel nothing moves.
 */
#include "game/bricks/move_left_panel.h"

#include <string>

#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/buildscene/game_manager.h"

namespace tess {

namespace {
constexpr float kNotch = 60;
constexpr int kMaxNotches = 10;
constexpr float kFirstTick = 1;
constexpr float kRepeatPeriod = 0.05f;
constexpr float kHoldDelay = 0.3f;
}  // namespace

void MoveLeftPanel::onStart() {
  movesize = kNotch;
  managerobject = runtime().findWithTag(tags::kManager);
  Object* manager = managerobject.get();
  gmScript = manager ? manager->get<GameManager>() : nullptr;
  every(kFirstTick, kRepeatPeriod, [this] { Move(); });
  upordown = object().name().find("Up") != std::string::npos;
}

void MoveLeftPanel::onPointerDown(const PointerEvent&) {
  ispresing = true;
  startRoutine(holdDelay());
}

void MoveLeftPanel::onPointerUp(const PointerEvent&) {
  pressed = false;
  ispresing = false;
}

// The "Up" button brings the list back down toward its start; the other raises it.
Routine MoveLeftPanel::holdDelay() {
  upordown ? movedown() : moveup();
  co_await WaitSeconds{kHoldDelay};
  // A release during the delay has cleared ispresing, so a short tap stays at one notch.
  if (ispresing) pressed = true;
}

void MoveLeftPanel::Move() {
  if (!pressed) return;
  upordown ? movedown() : moveup();
}

void MoveLeftPanel::moveup() {
  GameManager* gm = gmScript.get();
  Object* p = panel.get();
  // At 9 notches the step still runs and makes 10; at 10 it is refused.
  if (!gm || !p || gm->panelNotches() > kMaxNotches - 1) return;
  p->setLocalPosition(p->localPosition() + Vec3(0, movesize, 0));
  gm->countPanelNotches(+1);
}

void MoveLeftPanel::movedown() {
  GameManager* gm = gmScript.get();
  Object* p = panel.get();
  if (!gm || !p || gm->panelNotches() < 1) return;
  // Undoes one moveup step; position and count must change together, or the limits drift from
  // where the list stands.
  p->setLocalPosition(p->localPosition() - Vec3(0, movesize, 0));
  gm->countPanelNotches(-1);
}

void registerMoveLeftPanelOperations(Operations& ops) {
  ops.add<MoveLeftPanel>("moveup", &MoveLeftPanel::moveup);
  ops.add<MoveLeftPanel>("movedown", &MoveLeftPanel::movedown);
  ops.add<MoveLeftPanel>("Move", &MoveLeftPanel::Move);
}

}  // namespace tess
