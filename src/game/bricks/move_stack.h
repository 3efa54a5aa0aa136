// MoveStack: moves, copies and turns the selected brick relative to the camera. Lives on
// the object tagged "managerobject" beside GameManager.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

class Operations;

class GameManager;

struct MoveStackFields {
  float movesteplenght = plate::kStudPitch;  // one step; halved for the duration of a turn
};

// Everything else the mover holds it finds at start.
class MoveStack : public EditorComponent<MoveStack, MoveStackFields> {
 public:
  static constexpr std::string_view kTypeName = "MoveStack";

  Handle selectedobject;
  Handle managerobject;
  ComponentRef<GameManager> gmScript;
  std::int16_t rotationno = 0;
  float movex = 0, movey = 0, movez = 0;
  Handle mainCamera;
  bool tekmi = false;  // public: half-step toggle
  float angle = 0;     // public: +1 right, -1 left, 0 after a spawn
  int namecount = 0;
  Handle go;
  bool allowrotate = false;  // public: the turn window
  bool rotating = false;
  bool onrotate = false;

  void onStart() override;
  void onUpdate() override;  // the turn start check

  void MoveForward();
  void MoveBack();
  void MoveLeft();
  void MoveRight();
  void MoveDown();
  void RotateRight();
  void RotateLeft();

  // For the build scene's other components: a spawn forgets the last turn's direction; the
  // undo history waits while a turn may start or still animates.
  void forgetTurn() { angle = 0; }
  bool turnWindowOpen() const { return allowrotate; }
  bool turning() const { return allowrotate || rotating; }

 private:
  // A step relative to the camera's view.
  enum class MoveWay { Forward, Back, Left, Right };

  bool GetSelectedObject();
  void MoveStacks(std::int16_t quadrant, MoveWay moveway);
  // One move request; with managerRequired a missing GameManager throws (the turn's guard
  // catches it), otherwise it only skips GameManager's bookkeeping.
  void moveRequest(MoveWay moveway, bool managerRequired);
  GameManager* manager(bool required) const;
  void shiftHalfStep();
  void requestTurn(float direction, const char* logPrefix);
  Routine RotateMe(Handle brick, Vec3 byAngles, float inTime);
  void turnTo(Object& brick, Quat rotation);
  Routine ExecuteAfterTimeAllowRotate();
  void rotatefalse();
};

// Its public operations, as buttons and `call` reach them.
void registerMoveStackOperations(Operations& ops);

}  // namespace tess
