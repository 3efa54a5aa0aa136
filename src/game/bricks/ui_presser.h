// Hold-to-repeat controls: UIPresser repeats an arrow button's move while it is held;
// MoveLeftPanel scrolls the brick panel while a scroll button is held.
#pragma once

#include "engine/object.h"

namespace tess {

class MoveStack;
class GameManager;

class UIPresser : public Component {
 public:
  TESS_COMPONENT(UIPresser)
  std::unique_ptr<Component> clone() const override;
  bool wantsPointer() const override { return true; }

  bool pressed = false;
  bool ispresing = false;
  Handle managerobject;
  ComponentRef<MoveStack> gmScript;

  void onStart() override;
  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void Move();

 private:
  Routine holdDelay();
};

class MoveLeftPanel : public Component {
 public:
  TESS_COMPONENT(MoveLeftPanel)
  std::unique_ptr<Component> clone() const override;  // copies `panel`
  bool wantsPointer() const override { return true; }

  Handle panel;  // editor value
  float movesize = 0;
  bool pressed = false;
  bool ispresing = false;
  bool upordown = false;
  Handle managerobject;
  ComponentRef<GameManager> gmScript;

  void onStart() override;
  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void moveup();
  void movedown();
  void Move();

 private:
  Routine holdDelay();
};

}  // namespace tess
