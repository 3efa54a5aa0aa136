// Input state for one frame: keys that went down, pointer positions and pointer events.
// The platform (or the automation mode) queues events; the runtime takes them at the start
// of each frame.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/math.h"

namespace tess {

enum class Key {
  Back,
  Left,
  Right,
  Up,
  Down,
  // The desktop keyboard's.
  W,
  A,
  S,
  D,
  Q,
  E,
  Z,
  Space,
  Delete,
  F1,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
};
// Modifier keys held when a key went down.
enum KeyModifier : unsigned { kModNone = 0, kModCtrl = 1, kModShift = 2 };

struct PointerChange {
  int pointer = 0;
  Vec2 position{0};
  bool down = false;  // true: went down; false: went up
};

class Input {
 public:
  // Queued for the next frame.
  void queueKey(Key k, unsigned modifiers = kModNone) {
    pendingKeys_.insert(k);
    pendingMods_[k] = modifiers;
  }
  // A key let go; until then a key that went down is held.
  void queueKeyUp(Key k) { pendingUps_.insert(k); }
  // Takes a key queued for the next frame back out (a platform screen over the app took
  // it); true when one was queued.
  bool takeQueuedKey(Key k) {
    pendingMods_.erase(k);
    return pendingKeys_.erase(k) != 0;
  }
  // The mouse's secondary (right) button and its wheel (notches, + away from the user).
  void queueSecondary(bool down) { pendingSecondary_ = down; }
  void queueWheel(float notches) { pendingWheel_ += notches; }
  void queuePointer(int pointer, Vec2 pos, bool down) {
    pendingChanges_.push_back({pointer, pos, down});
  }
  void queueMove(int pointer, Vec2 pos) { pendingMoves_[pointer] = pos; }

  // This frame.
  bool keyDown(Key k) const { return keys_.count(k) != 0; }
  // The modifiers held when k went down this frame (kModNone when it did not).
  unsigned modifiers(Key k) const {
    auto it = mods_.find(k);
    return it == mods_.end() ? kModNone : it->second;
  }
  bool keyHeld(Key k) const { return heldKeys_.count(k) != 0; }
  bool secondaryHeld() const { return secondaryHeld_; }
  float wheel() const { return wheel_; }
  const std::vector<PointerChange>& pointerChanges() const { return changes_; }
  Vec2 pointerPosition(int pointer = 0) const;
  bool pointerHeld(int pointer) const { return held_.count(pointer) != 0; }
  // The position of the pointer that moved or changed last (touch or mouse).
  Vec2 lastPointerPosition() const { return last_; }

  void beginFrame();

 private:
  std::set<Key> pendingKeys_, keys_;
  std::map<Key, unsigned> pendingMods_, mods_;
  std::set<Key> pendingUps_, heldKeys_;
  std::optional<bool> pendingSecondary_;
  bool secondaryHeld_ = false;
  float pendingWheel_ = 0, wheel_ = 0;
  std::vector<PointerChange> pendingChanges_, changes_;
  std::map<int, Vec2> pendingMoves_, positions_;
  std::set<int> held_;
  Vec2 last_{0};
};

}  // namespace tess
