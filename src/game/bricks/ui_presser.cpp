/*
 * Turns a long press into repeated moves through two flags: ispresing follows the pointer, and
 * pressed is set once the hold delay ends with ispresing still true. A timer running since start
 * calls Move, which does nothing until pressed is set. Release clears both flags.
 */
#include "game/bricks/ui_presser.h"

#include <string>

#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/bricks/move_stack.h"

namespace tess {

namespace {
constexpr float kFirstTick = 1;
constexpr float kRepeatPeriod = 0.3f;
constexpr float kHoldDelay = 2;

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

void UIPresser::onStart() {
  managerobject = runtime().findWithTag(tags::kManager);
  Object* manager = managerobject.get();
  gmScript = manager ? manager->get<MoveStack>() : nullptr;
  every(kFirstTick, kRepeatPeriod, [this] { Move(); });
}

// Inverted, not set: a second pointer on the same button cancels the hold.
void UIPresser::onPointerDown(const PointerEvent&) {
  ispresing = !ispresing;
  startRoutine(holdDelay());
}

void UIPresser::onPointerUp(const PointerEvent&) {
  pressed = false;
  ispresing = false;
}

Routine UIPresser::holdDelay() {
  co_await WaitSeconds{kHoldDelay};
  // Read after the wait, so a tap released within 2 s and not repeated starts no moves.
  if (ispresing) pressed = true;
}

void UIPresser::Move() {
  if (!pressed) return;
  MoveStack* mover = gmScript.get();
  if (!mover) return;
  const std::string& name = object().name();
  // The button's name picks the direction; a name with none of the three words moves left.
  if (contains(name, "Forward")) {
    mover->MoveForward();
  } else if (contains(name, "Back")) {
    mover->MoveBack();
  } else if (contains(name, "Right")) {
    mover->MoveRight();
  } else {
    mover->MoveLeft();
  }
}

void registerUIPresserOperations(Operations& ops) { ops.add<UIPresser>("Move", &UIPresser::Move); }

}  // namespace tess
