// Quarter turns: the request window, the animation, the half-step shift and its failures.
#include <string>

#include "brick_scene.h"
#include "engine/camera.h"
#include "engine/runtime.h"

namespace tess {
namespace {

class Rotation : public BrickScene {
 protected:
  // Goes through the named operation and requires it to be accepted; tests that call mover()
  // directly skip that path.
  void request(const std::string& op) { EXPECT_TRUE(operationNow(op)) << op; }
};

TEST_F(Rotation, OneRequestTurnsAQuarterAndEndsItsFlagsOnTime) {
  Object& brick = selectedBrick("2x2");
  const Quat start = brick.rotation();
  request("RotateRight");
  EXPECT_TRUE(mover().onrotate);
  EXPECT_TRUE(mover().allowrotate);
  struct Checkpoint {
    float at;
    bool allowrotate, rotating, onrotate;
  };
  // The three flags end one after another: allowrotate between 0.68 and 0.75 s, rotating between
  // 0.75 and 0.87, onrotate between 0.87 and 0.95. The rows must stay in rising order, since the
  // loop below can only run time forward.
  const Checkpoint timeline[] = {{0.05f, true, true, true},
                                 {0.68f, true, true, true},
                                 {0.75f, false, true, true},
                                 {0.87f, false, false, true},
                                 {0.95f, false, false, false}};
  const double t0 = rt.time();
  for (const Checkpoint& c : timeline) {
    while (rt.time() - t0 < c.at) frames(1);
    SCOPED_TRACE("at " + std::to_string(c.at));
    EXPECT_EQ(mover().allowrotate, c.allowrotate);
    EXPECT_EQ(mover().rotating, c.rotating);
    EXPECT_EQ(mover().onrotate, c.onrotate);
  }
  // The quarter is multiplied on the left of the starting rotation, so it turns the brick about
  // the world's vertical axis.
  EXPECT_TRUE(sameRotation(brick.rotation(), yawRotation(90) * start, 1e-6f));
  EXPECT_FLOAT_EQ(brick.euler().y, 90);
}

TEST_F(Rotation, SecondRequestCountsOnlyAfterTheWindowCloses) {
  struct Case {
    const char* second;
    float after;
    float endYaw;
  };
  // At 0.3 s the window is open and the second request is dropped, whichever way it points,
  // leaving 90. At 0.75 s the window has closed although the first turn is still moving; the
  // second then counts in full, giving 90 + 90 = 180 or 90 - 90 = 0.
  const Case cases[] = {{"RotateRight", 0.3f, 90},
                        {"RotateLeft", 0.3f, 90},
                        {"RotateRight", 0.75f, 180},
                        {"RotateLeft", 0.75f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.second) + " after " + std::to_string(c.after));
    Object& brick = selectedBrick("2x2");
    const Quat start = brick.rotation();
    request("RotateRight");
    advance(c.after);
    request(c.second);
    advance(2);
    EXPECT_TRUE(sameRotation(brick.rotation(), yawRotation(c.endYaw) * start, 1e-5f));
    EXPECT_FALSE(mover().rotating);
  }
}

TEST_F(Rotation, EndsExactlyAQuarterTurnWhateverTheFrameTimes) {
  Object& brick = selectedBrick("2x2");
  // Starting at 30 degrees tells a true quarter turn from snapping to a multiple of 90: the end
  // must be -60.
  brick.setEuler({0, 30, 0});
  const Quat start = brick.rotation();
  mover().RotateLeft();
  const float uneven[] = {0.013f, 0.031f, 0.007f, 0.045f, 0.021f};
  // Five frames add up to 0.117 s, so 80 of them run about 1.87 s, well past the end of the turn.
  for (int i = 0; i < 80; ++i) rt.frame(uneven[i % 5]);
  EXPECT_FALSE(mover().rotating);
  EXPECT_TRUE(sameRotation(brick.rotation(), yawRotation(-90) * start, 1e-6f));
}

TEST_F(Rotation, CopyIsRefusedUntilTheRequestEnds) {
  selectedBrick("2x2");
  request("RotateRight");
  // This moment falls between the end of rotating and the end of onrotate, so the refusal below
  // cannot come from the turn itself. The further 0.1 s takes the clock past onrotate too.
  advance(0.85f);  // the turn itself is over
  EXPECT_FALSE(mover().rotating);
  mover().MoveDown();
  EXPECT_EQ(bricks().size(), 1u);
  advance(0.1f);
  mover().MoveDown();
  EXPECT_EQ(bricks().size(), 2u);
}

// Kinds with a mixed-parity footprint shift half a step diagonally per turn, alternating.
TEST_F(Rotation, ShiftedKindsShiftByHalfAStepOnTheirTemplateNameOnly) {
  struct Case {
    const char* marker;  // kind to spawn
    const char* rename;  // object name to give it ("" keeps the spawned name)
    const char* op;
    bool shifts;
  };
  // Renaming leaves the spawned footprint as it was, so these rows show that the name alone
  // decides. Numbers 320 and 321 do not shift, 311 and 322 after a dash are only counters, and
  // "2x1.312-7" still shifts because 312 stands before the dash.
  const Case cases[] = {
      {"2x1.312", "", "RotateRight", true},
      {"1x4.323", "", "RotateLeft", true},
      {"Slope 2x3.319", "", "RotateRight", true},
      {"2x2", "", "RotateRight", false},
      {"1x3", "", "RotateLeft", false},
      {"2x2", "Round Brick 2x2.320(Clone)", "RotateRight", false},
      {"2x2", "Round Brick 2x2.321-4", "RotateRight", false},
      // Copy counters are not kind numbers.
      {"1x3", "Round Brick 1x3-311", "RotateRight", false},
      {"1x3", "Round Brick 1x3-322", "RotateLeft", false},
      {"2x1.312", "Round Brick 2x1.312-7", "RotateRight", true},
  };
  const float half = 0.644f / 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.marker) + " " + c.rename + " " + c.op);
    Object& brick = selectedBrick(c.marker);
    if (*c.rename) brick.setName(c.rename);
    // tekmi tells which of the two alternating shifts comes next; clearing it makes the first
    // request of each case go back and right.
    mover().tekmi = false;
    const Vec3 start = brick.position();
    request(c.op);
    const Vec3 first = brick.position();
    // A shifting kind moves 0.322 along +x and 0.322 along -z, and it does so at once, before any
    // frame has run.
    const Vec3 firstWant = c.shifts ? Vec3(start.x + half, start.y, start.z - half) : start;
    EXPECT_EQ(first, firstWant);  // back, then right, at yaw 0
    EXPECT_EQ(mover().tekmi, c.shifts);
    // The half step is for the shift alone. The field has to be back at the full 0.644 afterwards,
    // or the next arrow move would be half as long.
    EXPECT_EQ(mover().movesteplenght, 0.644f);
    advance(1);
    // Read again after the turn, so that any settling in that second is not mistaken for part of
    // the second shift.
    const Vec3 rested = brick.position();
    request(c.op);
    // The second shift undoes the first, so two turns leave the brick in its place. For kinds that
    // do not shift, both differences are 0.
    EXPECT_NEAR(brick.position().x, rested.x - (first.x - start.x), 1e-5f);
    EXPECT_NEAR(brick.position().z, rested.z - (first.z - start.z), 1e-5f);
    EXPECT_FALSE(mover().tekmi);
    // Lets this turn finish, since a request still in progress would swallow the first one of the
    // next case.
    advance(1);
  }
}

TEST_F(Rotation, CopyNumberedLikeAShiftedKindDoesNotShift) {
  Object& source = selectedBrick("1x3");
  // Forces the next copy's counter to 311, a number that would mean a shifted kind if it stood in
  // the template name.
  mover().namecount = 311;
  mover().MoveDown();
  Object& copy = *selected();
  ASSERT_NE(&copy, &source);
  EXPECT_EQ(copy.name(), "Round Brick 1x3-311");
  const Vec3 before = copy.position();
  mover().RotateRight();
  // Checked before any frame runs: the copy hangs above its source, and a physics step would let
  // it fall and change the position anyway.
  EXPECT_EQ(copy.position(), before);
  EXPECT_FALSE(mover().tekmi);
}

TEST_F(Rotation, TurnKeepsToItsOwnBrickWhenTheSelectionChanges) {
  Object& first = placedBrick("2x2", kOpenGround, "-a");
  Object& other = placedBrick("1x3", kOpenGround + Vec3(3, 0, 0), "-b");
  first.setTag("selected");
  const Quat firstStart = first.rotation(), otherStart = other.rotation();
  mover().RotateRight();
  // Well inside the turn, which lasts more than 0.75 s, so the selection changes while the first
  // brick is still moving.
  advance(0.3f);
  first.setTag("Untagged");
  other.setTag("selected");
  mover().MoveForward();  // the mover's lookup now finds the other brick
  advance(1);
  // The first brick must finish its whole quarter although it is no longer selected, and the other
  // must not pick up the remainder.
  EXPECT_TRUE(sameRotation(first.rotation(), yawRotation(90) * firstStart, 1e-6f));
  EXPECT_TRUE(sameRotation(other.rotation(), otherStart, 1e-6f));
}

TEST_F(Rotation, BrickDeletedMidTurnEndsTheTurn) {
  selectedBrick("2x2");
  mover().RotateRight();
  advance(0.3f);
  gm().removeselectedobject();
  frames(2);
  // The flag has to clear even though the brick it was turning is gone; the fresh brick below then
  // proves that a new turn still runs its full quarter.
  EXPECT_FALSE(mover().rotating);
  advance(1);
  Object& next = selectedBrick("2x2");
  const Quat start = next.rotation();
  mover().RotateRight();
  advance(1);
  EXPECT_TRUE(sameRotation(next.rotation(), yawRotation(90) * start, 1e-6f));
}

// Without a GameManager beside the mover the shift's moves fail inside the request's guard.
TEST(RotationFailure, LogsWithTheDirectionsPrefixAndKeepsTheFullStep) {
  for (auto [op, prefix] : {std::pair{&MoveStack::RotateRight, "Rotateright Hata: "},
                            std::pair{&MoveStack::RotateLeft, "Rotateleft Hata: "}}) {
    // A new runtime for each direction keeps the first one's log lines and objects out of the
    // second's checks.
    Runtime rt;
    Object& manager = rt.create("GameManager");
    manager.setTag("managerobject");
    MoveStack& mover = manager.add<MoveStack>();
    rt.create("Main Camera").setTag("MainCamera");
    // The name has to be that of a shifting kind, because another kind would never attempt the
    // moves that fail here.
    Object& brick = rt.create("Round Brick 2x1.312(Clone)");
    brick.setTag("selected");
    rt.frame(1.f / 60);

    (mover.*op)();
    ASSERT_FALSE(rt.log().lines().empty());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the prefix.
    EXPECT_EQ(rt.log().lines().back().rfind(prefix, 0), 0u) << rt.log().lines().back();
    EXPECT_EQ(mover.movesteplenght, 0.644f);
    EXPECT_FALSE(mover.allowrotate);  // no window, so no turn
    // A full second, longer than onrotate lasts in a normal request, so the flag must clear after
    // a failure as well.
    for (int i = 0; i < 60; ++i) rt.frame(1.f / 60);
    EXPECT_FALSE(mover.onrotate);
    // The brick was created at the origin and has no body to fall, so any offset would be a
    // half-finished shift.
    EXPECT_EQ(brick.position(), Vec3(0));
    EXPECT_TRUE(sameRotation(brick.rotation(), Quat(1, 0, 0, 0)));
  }
}

}  // namespace
}  // namespace tess
