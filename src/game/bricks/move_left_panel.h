// MoveLeftPanel: scrolls the brick panel's list while a scroll button is held.
#pragma once

#include "engine/object.h"

namespace tess {

class Operations;
class GameManager;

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

// Its public operations, as buttons and `call` reach them.
void registerMoveLeftPanelOperations(Operations& ops);

}  // namespace tess
