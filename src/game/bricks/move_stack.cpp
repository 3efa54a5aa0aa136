/*
 * Moves the selected brick one step along a world axis chosen from the camera's yaw, and copies it
 * upward. A direction button opens an undo step, tells the GameManager, reads the camera quadrant
 * and the selection, then shifts the brick. The selection is whatever object carries the selected
 * tag, looked up afresh for each action, so MoveDown hands it to the copy by moving the tag. These
 * buttons also work without a GameManager.
 */
#include "game/bricks/move_stack.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/operations.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/bricks/brick_names.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/undo_history.h"

namespace tess {

namespace {

// The mover's camera quadrant; 1 and 4 are swapped against GameManager's numbering.
std::int16_t quadrantOfYaw(float yaw) {
  // A yaw of exactly 225 falls to 3 and exactly 45 or 315 to 4, so the quadrants neither overlap
  // nor leave gaps; 270 gives 1.
  if (yaw > 225 && yaw < 315) return 1;
  if (yaw > 45 && yaw <= 135) return 2;
  if (yaw > 135 && yaw <= 225) return 3;
  return 4;
}

// A world axis with a sign: the camera's forward or right direction snapped to it.
struct AxisStep {
  int axis;  // 0 x, 2 z
  float sign;
};

struct QuadrantAxes {
  AxisStep forward;
  AxisStep right;
};

// Index = quadrant - 1.
constexpr std::array<QuadrantAxes, 4> kQuadrantAxes{{
    {{0, -1}, {2, +1}},  // 1: looks along -x
    {{0, +1}, {2, -1}},  // 2: looks along +x
    {{2, -1}, {0, -1}},  // 3: looks along -z
    {{2, +1}, {0, +1}},  // 4: looks along +z
}};

constexpr float kCopyLift = 2;
constexpr float kFigureCopyLift = 4;

}  // namespace

void MoveStack::onStart() {
  Runtime& rt = runtime();
  managerobject = rt.findWithTag(tags::kManager);
  Object* manager = managerobject.get();
  gmScript = manager ? manager->get<GameManager>() : nullptr;
  mainCamera = rt.findWithTag(tags::kMainCamera);
}

bool MoveStack::GetSelectedObject() {
  Object* cam = mainCamera.get();
  if (!cam) return false;
  // rotationno is refreshed even when the result is false for lack of a selection; without a
  // camera both fields keep their old values.
  rotationno = quadrantOfYaw(normalizeDegrees(cam->euler().y));
  selectedobject = runtime().findWithTag(tags::kSelected);
  return static_cast<bool>(selectedobject);
}

void MoveStack::MoveStacks(std::int16_t quadrant, MoveWay moveway) {
  if (quadrant < 1 || quadrant > 4) return;
  const QuadrantAxes& axes = kQuadrantAxes[std::size_t(quadrant - 1)];
  AxisStep step = axes.forward;
  switch (moveway) {
    case MoveWay::Forward:
      break;
    case MoveWay::Back:
      step.sign = -step.sign;
      break;
    case MoveWay::Right:
      step = axes.right;
      break;
    case MoveWay::Left:
      // Left is right with its sign flipped: in quadrant 2 right is -z, so left moves by
      // +movesteplenght along z.
      step = {axes.right.axis, -axes.right.sign};
      break;
  }
  const float s = step.sign * movesteplenght;
  movex = step.axis == 0 ? s : 0.f;
  movey = 0;
  movez = step.axis == 2 ? s : 0.f;

  // The lookup may change rotationno, but the step above already used the quadrant argument.
  if (!GetSelectedObject()) return;
  Object& brick = *selectedobject.get();
  brick.setPosition(brick.position() + Vec3(movex, movey, movez));
  if (GameManager* gm = gmScript.get()) gm->markMoveStarted();
}

GameManager* MoveStack::manager(bool required) const {
  GameManager* gm = gmScript.get();
  if (!gm && required) throw std::runtime_error("no GameManager on the managerobject");
  return gm;
}

void MoveStack::moveRequest(MoveWay moveway, bool managerRequired) {
  GameManager* gm = manager(managerRequired);
  // A right move refreshes the spawn point instead of marking the move up front.
  if (moveway == MoveWay::Right) {
    if (gm) gm->SetStartLocation();
  } else if (gm) {
    gm->markMoveStarted();
  }
  // Must come before MoveStacks, since it sets the rotationno passed there.
  if (!GetSelectedObject()) return;
  MoveStacks(rotationno, moveway);
  if (gm) gm->markMoveStarted();
}

void MoveStack::MoveForward() {
  UndoStep step(object());
  moveRequest(MoveWay::Forward, false);
}
void MoveStack::MoveBack() {
  UndoStep step(object());
  moveRequest(MoveWay::Back, false);
}
void MoveStack::MoveLeft() {
  UndoStep step(object());
  moveRequest(MoveWay::Left, false);
}
void MoveStack::MoveRight() {
  UndoStep step(object());
  moveRequest(MoveWay::Right, false);
}

void MoveStack::MoveDown() {
  UndoStep step(object());
  if (onrotate) return;
  Runtime& rt = runtime();
  selectedobject = rt.findWithTag(tags::kSelected);
  // Cleared first so that go is empty, not the previous copy, when nothing is selected.
  go = Handle();
  Object* source = selectedobject.get();
  if (!source) return;

  const float lift = isFigure(source->name()) ? kFigureCopyLift : kCopyLift;
  Object& copy = rt.instantiate(*source, source->position() + Vec3(0, lift, 0), source->rotation());
  go = &copy;
  // The tag moves from source to copy so that the next lookup by tag can find the copy and no
  // longer the source.
  source->setTag(tags::kUntagged);
  copy.setTag(tags::kSelected);
  if (Body* body = copy.get<Body>()) body->setKinematic(false);
  selectedobject = &copy;

  // "<template>(Clone)" and "<template>-<n>" both become "<template>-<namecount>".
  copy.setName(templateNameOf(copy.name()) + "-" + std::to_string(namecount));
  // A figure keeps its own material (ColourPart::OwnTint), so the paint step is left out for it.
  if (!isFigure(copy.name())) {
    if (GameManager* gm = gmScript.get()) gm->paintObject();
  }
  // Raised only once a copy is named: with namecount 12 a copy of "Round Brick 2x2-7" becomes
  // "Round Brick 2x2-12", and the next copy gets 13.
  ++namecount;
}

void registerMoveStackOperations(Operations& ops) {
  ops.add<MoveStack>("MoveForward", &MoveStack::MoveForward);
  ops.add<MoveStack>("MoveBack", &MoveStack::MoveBack);
  ops.add<MoveStack>("MoveLeft", &MoveStack::MoveLeft);
  ops.add<MoveStack>("MoveRight", &MoveStack::MoveRight);
  ops.add<MoveStack>("MoveDown", &MoveStack::MoveDown);
  ops.add<MoveStack>("RotateRight", &MoveStack::RotateRight);
  ops.add<MoveStack>("RotateLeft", &MoveStack::RotateLeft);
}

}  // namespace tess
