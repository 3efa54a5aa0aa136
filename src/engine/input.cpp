/*
 * Turns the events queued since the last frame into the state read until the next beginFrame.
 */
#include "engine/input.h"

namespace tess {

Vec2 Input::pointerPosition(int pointer) const {
  auto it = positions_.find(pointer);
  return it == positions_.end() ? last_ : it->second;
}

void Input::beginFrame() {
  keys_ = std::move(pendingKeys_);
  pendingKeys_.clear();
  mods_ = std::move(pendingMods_);
  pendingMods_.clear();
  heldKeys_.insert(keys_.begin(), keys_.end());
  // Releases follow presses, so a key tapped between two frames reads as down but not held.
  for (Key k : pendingUps_) heldKeys_.erase(k);
  pendingUps_.clear();
  if (pendingSecondary_) secondaryHeld_ = *pendingSecondary_;
  pendingSecondary_.reset();
  wheel_ = pendingWheel_;
  pendingWheel_ = 0;
  for (auto& [p, pos] : pendingMoves_) {
    positions_[p] = pos;
    last_ = pos;
  }
  pendingMoves_.clear();
  changes_ = std::move(pendingChanges_);
  pendingChanges_.clear();
  // Applied after the moves, so a change's position wins over a queued move.
  for (const PointerChange& c : changes_) {
    positions_[c.pointer] = c.position;
    last_ = c.position;
    if (c.down)
      held_.insert(c.pointer);
    else
      held_.erase(c.pointer);
  }
}

}  // namespace tess
