// Pointer events of a frame: a press on a body goes to its object's components and its
// release to the same object; UI pointer down/up go to the topmost element under the pointer
// that handles pointers, and a release over the pressed button clicks it. Calls queued by
// code (the automation mode's `call`) run right after, as clicks do.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/object.h"

namespace tess::detail {

struct RuntimeCore;

class PointerDispatch {
 public:
  explicit PointerDispatch(RuntimeCore& core) : core_(core) {}
  void dispatch();
  void queueCall(std::function<void()> fn) { calls_.push_back(std::move(fn)); }
  void reset();  // a new scene: nothing pressed, nothing selected

  Handle selectedUI;

 private:
  void down(int pointer, Vec2 at);
  void up(int pointer, Vec2 at);
  void runCalls();

  RuntimeCore& core_;
  std::map<int, Handle> pressedBodies_;  // pointer -> object pressed on
  std::map<int, Handle> pressedUI_;      // pointer -> UI element pointer-down went to
  std::vector<std::function<void()>> calls_;
};

}  // namespace tess::detail
