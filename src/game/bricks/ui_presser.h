// Hold-to-repeat controls: UIPresser repeats an arrow button's move while it is held;
// MoveLeftPanel scrolls the brick panel while a scroll button is held.
#pragma once

#include "engine/object.h"

namespace tess {

class Operations;

class MoveStack;
class GameManager;

// The presser finds everything at start: it has no editor values.
struct UIPresserFields {};

class UIPresser : public EditorComponent<UIPresser, UIPresserFields> {
 public:
  static constexpr std::string_view kTypeName = "UIPresser";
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

struct MoveLeftPanelFields {
  Handle panel;  // the list that scrolls
};

class MoveLeftPanel : public EditorComponent<MoveLeftPanel, MoveLeftPanelFields> {
 public:
  static constexpr std::string_view kTypeName = "MoveLeftPanel";
  bool wantsPointer() const override { return true; }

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

// Their public operations, as buttons and `call` reach them.
void registerUIPresserOperations(Operations& ops);
void registerMoveLeftPanelOperations(Operations& ops);

}  // namespace tess
