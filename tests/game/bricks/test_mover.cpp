// The camera-relative mover: step table, quadrant bounds, the movestarted rule, copies.
#include <string>

#include "brick_scene.h"

namespace tess {
namespace {

class Mover : public BrickScene {};

// The yaw is in degrees, op is the name handed to operationNow, and step is the expected change of
// position in world axes.
struct StepCase {
  float yaw;
  const char* op;
  Vec3 step;
};

constexpr float s = 0.644f;

TEST_F(Mover, StepsAlongTheWorldAxisNearestToTheCamera) {
  // Each quarter turn of the camera carries the four directions round with it: forward is +z at 0,
  // +x at 90, -z at 180 and -x at 270, and right is always the axis a further quarter on.
  const StepCase cases[] = {
      {0, "MoveForward", {0, 0, s}},    {0, "MoveBack", {0, 0, -s}},
      {0, "MoveRight", {s, 0, 0}},      {0, "MoveLeft", {-s, 0, 0}},
      {90, "MoveForward", {s, 0, 0}},   {90, "MoveBack", {-s, 0, 0}},
      {90, "MoveRight", {0, 0, -s}},    {90, "MoveLeft", {0, 0, s}},
      {180, "MoveForward", {0, 0, -s}}, {180, "MoveBack", {0, 0, s}},
      {180, "MoveRight", {-s, 0, 0}},   {180, "MoveLeft", {s, 0, 0}},
      {270, "MoveForward", {-s, 0, 0}}, {270, "MoveBack", {s, 0, 0}},
      {270, "MoveRight", {0, 0, s}},    {270, "MoveLeft", {0, 0, -s}},
  };
  // The same brick serves all cases without being put back. Each case therefore measures from the
  // position read just before its own move.
  Object& brick = selectedBrick("2x2");
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " at yaw " + std::to_string(c.yaw));
    setCameraYaw(c.yaw);
    const Vec3 before = brick.position();
    EXPECT_TRUE(operationNow(c.op));
    EXPECT_EQ(brick.position(), before + c.step);  // the height never changes
    // The mover also keeps the last step in these three fields, and they must equal the
    // displacement just made.
    EXPECT_EQ(Vec3(mover().movex, mover().movey, mover().movez), c.step);
  }
}

TEST_F(Mover, QuadrantBoundsAreExact) {
  // The samples pin which side owns each bound: 45, 135 and 225 still belong to the lower range,
  // but 315 already belongs to quadrant 4. So 4 runs from 315 through 0 to 45 inclusive, and
  // quadrant 1 gets neither of its ends.
  const std::pair<float, int> cases[] = {{0, 4},   {44.5f, 4},  {45, 4},  {45.5f, 2}, {90, 2},
                                         {135, 2}, {135.5f, 3}, {180, 3}, {225, 3},   {225.5f, 1},
                                         {270, 1}, {314.5f, 1}, {315, 4}, {359.5f, 4}};
  for (auto [yaw, quadrant] : cases) {
    setCameraYaw(yaw);
    mover().MoveForward();  // nothing selected: only the lookup runs
    EXPECT_EQ(mover().rotationno, quadrant) << "yaw " << yaw;
  }
}

TEST_F(Mover, ForwardBackLeftMarkTheMoveEvenWithNothingSelectedRightOnlyWhenItMoves) {
  struct Case {
    void (MoveStack::*op)();
    bool withBrick;
    bool marked;
  };
  const Case cases[] = {{&MoveStack::MoveForward, false, true},
                        {&MoveStack::MoveBack, false, true},
                        {&MoveStack::MoveLeft, false, true},
                        {&MoveStack::MoveRight, false, false},
                        {&MoveStack::MoveRight, true, true}};
  for (const Case& c : cases) {
    // The case with a brick has to stay last: once spawned, the brick remains selected and would
    // spoil a later case that expects none.
    if (c.withBrick && !selected()) selectedBrick("2x2");
    // Resets the mark and hands the last spawned value back unchanged, so a mark left by an
    // earlier case cannot satisfy this one.
    gm().restoreSpawnMemory({false, gm().spawnMemory().lastSpawned});
    // The camera turns to quadrant 2 unseen: only a refreshed spawn point notices.
    setCameraYaw(0);
    // Storing the spawn point at yaw 0 leaves a quadrant other than 2 behind; without this, the
    // quadrant check below could pass on a value from the previous case.
    gm().SetStartLocation();
    setCameraYaw(90);
    (mover().*c.op)();
    EXPECT_EQ(gm().moveStarted(), c.marked);
    if (c.op == &MoveStack::MoveRight) {
      EXPECT_EQ(gm().quadrant(), 2) << "spawn point refreshed";
    }
  }
}

TEST_F(Mover, ThreeCopiesAreNumberedAndOnlyTheLastIsSelected) {
  Object& spawned = selectedBrick("1x1.327");
  // Copies are named from the template name, so the third is "...-2" and not "...-0-1-2".
  const std::string kind = templateNameOf(spawned.name());
  Object* source = &spawned;
  for (int n = 0; n < 3; ++n) {
    const Vec3 from = source->position();
    mover().MoveDown();
    Object* copy = selected();
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->name(), kind + "-" + std::to_string(n));
    EXPECT_EQ(copy->position(), from + Vec3(0, 2, 0));
    EXPECT_FALSE(copy->get<Body>()->kinematic());
    EXPECT_EQ(source->tag(), "Untagged");
    // Each copy becomes the next source, so the copies climb 2 units at a time, and no frame runs
    // in between to let them fall.
    source = copy;
  }
  EXPECT_EQ(rt.findAllWithTag("selected").size(), 1u);
  EXPECT_EQ(bricks().size(), 4u);
}

TEST_F(Mover, CopyLiftAndPaintDependOnTheKind) {
  struct Case {
    const char* marker;
    float lift;
    bool repainted;
  };
  // A colour set by hand on the source shows where the copy's paint came from: the selected
  // material or the source itself.
  const Color own{0.1f, 0.7f, 0.3f, 1};
  for (const Case& c : {Case{"1x3", 2, true}, Case{"Char", 4, false}}) {
    SCOPED_TRACE(c.marker);
    Object& source = selectedBrick(c.marker);
    source.get<Renderer>()->setColor(own);
    const Vec3 from = source.position();
    mover().MoveDown();
    Object& copy = *selected();
    EXPECT_EQ(copy.position(), from + Vec3(0, c.lift, 0));
    if (c.repainted) {
      EXPECT_EQ(copy.get<Renderer>()->sharedMaterial(), gm().selectedMaterial());
    } else {
      EXPECT_EQ(colorOf(copy), own);
    }
  }
}

TEST_F(Mover, CopyFallsOntoItsSourceWhichThenFreezes) {
  Object& source = selectedBrick("2x2");
  // Gives the source time to settle before it is copied, because the copy's height is taken from
  // it.
  advance(0.5f);
  mover().MoveDown();
  Object& copy = *selected();
  advance(2.5f);
  EXPECT_TRUE(source.get<Body>()->kinematic());
  EXPECT_FALSE(copy.get<Body>()->kinematic());
  EXPECT_NEAR(copy.position().x, source.position().x, 1e-4f);
  EXPECT_NEAR(copy.position().z, source.position().z, 1e-4f);
  // The two bounds accept a copy resting on the source, even sunk a little into it, but neither
  // one that fell through nor one still hovering.
  EXPECT_GT(copy.position().y, source.position().y + 0.5f * heightOf(source));
  EXPECT_LT(copy.position().y, source.position().y + heightOf(source) + 0.01f);
}

TEST_F(Mover, CopyWithNothingSelectedDoesNothing) {
  mover().MoveDown();
  EXPECT_TRUE(bricks().empty());
  // A refused copy must not use up a number, or the first real copy would not end in "-0".
  EXPECT_EQ(mover().namecount, 0);
}

}  // namespace
}  // namespace tess
