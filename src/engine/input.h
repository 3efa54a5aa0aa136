// Input state for one frame: keys that went down, pointer positions and pointer events.
// The platform (or the automation mode) queues events; the runtime takes them at the start
// of each frame.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/math.h"

namespace tess {

enum class Key { Back, Left, Right, Up, Down };

struct PointerChange {
  int pointer = 0;
  Vec2 position{0};
  bool down = false;  // true: went down; false: went up
};

class Input {
 public:
  // Queued for the next frame.
  void queueKey(Key k) { pendingKeys_.insert(k); }
  void queuePointer(int pointer, Vec2 pos, bool down) { pendingChanges_.push_back({pointer, pos, down}); }
  void queueMove(int pointer, Vec2 pos) { pendingMoves_[pointer] = pos; }

  // This frame.
  bool keyDown(Key k) const { return keys_.count(k) != 0; }
  const std::vector<PointerChange>& pointerChanges() const { return changes_; }
  Vec2 pointerPosition(int pointer = 0) const;
  bool pointerHeld(int pointer) const { return held_.count(pointer) != 0; }
  // The position of the pointer that moved or changed last (touch or mouse).
  Vec2 lastPointerPosition() const { return last_; }

  void beginFrame();

 private:
  std::set<Key> pendingKeys_, keys_;
  std::vector<PointerChange> pendingChanges_, changes_;
  std::map<int, Vec2> pendingMoves_, positions_;
  std::set<int> held_;
  Vec2 last_{0};
};

}  // namespace tess
