// Quarter turns of the selected brick: the request, the turn window, the every-frame start
// and the animation.
#include <algorithm>
#include <exception>
#include <string>

#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/fence_hold.h"
#include "game/bricks/move_stack.h"
#include "game/buildscene/undo_history.h"

namespace tess {

namespace {

constexpr float kTurnWindow = 0.7f;
constexpr float kTurnTime = 0.8f;
constexpr float kRequestEnd = 0.9f;
constexpr float kQuarterTurn = 90;

// Puts a value back when the scope ends, however it ends.
class Restore {
 public:
  explicit Restore(float& value) : value_(value), saved_(value) {}
  ~Restore() { value_ = saved_; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  float& value_;
  float saved_;
};

}  // namespace

void MoveStack::RotateRight() { requestTurn(+1, "Rotateright Hata: "); }
void MoveStack::RotateLeft() { requestTurn(-1, "Rotateleft Hata: "); }

void MoveStack::requestTurn(float direction, const char* logPrefix) {
  UndoStep step(object());  // the whole 0.8-s turn is one step
  onrotate = true;
  if (allowrotate) return;
  angle = direction;
  try {
    GetSelectedObject();
    Object* brick = selectedobject.get();
    if (brick && isShiftedKind(brick->name())) shiftHalfStep();
    startRoutine(ExecuteAfterTimeAllowRotate());
  } catch (const std::exception& e) {
    runtime().log().write(std::string(logPrefix) + e.what());
  }
  after(kRequestEnd, [this] { rotatefalse(); });
}

// Kinds with a mixed-parity footprint turn about an off-grid pivot; half a step diagonally,
// alternating, keeps them on the studs.
void MoveStack::shiftHalfStep() {
  Restore fullStep(movesteplenght);  // also when a move fails
  movesteplenght /= 2;
  if (tekmi) {
    moveRequest(MoveWay::Forward, true);
    moveRequest(MoveWay::Left, true);
    tekmi = false;
  } else {
    moveRequest(MoveWay::Back, true);
    moveRequest(MoveWay::Right, true);
    tekmi = true;
  }
}

Routine MoveStack::ExecuteAfterTimeAllowRotate() {
  allowrotate = true;
  co_await WaitSeconds{kTurnWindow};
  allowrotate = false;
}

void MoveStack::onUpdate() {
  if (!selectedobject || !allowrotate || rotating) return;
  rotating = true;
  const Vec3 byAngles{0, angle > 0 ? kQuarterTurn : -kQuarterTurn, 0};
  startRoutine(RotateMe(selectedobject, byAngles, kTurnTime));
}

// Turns the brick it was started with, whatever is selected meanwhile; a brick destroyed
// on the way ends the turn.
Routine MoveStack::RotateMe(Handle brick, Vec3 byAngles, float inTime) {
  Object* b = brick.get();
  if (!b) {
    rotating = false;
    co_return;
  }
  const Quat from = b->rotation();
  const Quat to = yawRotation(byAngles.y) * from;  // x and z of byAngles are always 0
  float t = 0;
  while (true) {
    turnTo(*b, glm::slerp(from, to, std::clamp(t, 0.f, 1.f)));
    co_await NextFrame{};
    b = brick.get();
    if (!b) break;
    t += runtime().deltaTime() / inTime;
    if (t > 1) {
      turnTo(*b, to);
      break;
    }
  }
  rotating = false;
}

// A brick let go during its turn may freeze before the turn ends; frozen, no fence sees it.
void MoveStack::turnTo(Object& brick, Quat rotation) {
  brick.setRotation(rotation);
  if (const Body* body = brick.get<Body>(); body && body->kinematic())
    FenceHold::keepClear(runtime(), brick);
}

void MoveStack::rotatefalse() { onrotate = false; }

}  // namespace tess
