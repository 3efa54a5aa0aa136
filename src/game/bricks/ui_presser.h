// UIPresser: repeats an arrow button's move while the button is held.
#pragma once

#include "engine/object.h"

namespace tess {

class Operations;

class MoveStack;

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

// Its public operations, as buttons and `call` reach them.
void registerUIPresserOperations(Operations& ops);

}  // namespace tess
