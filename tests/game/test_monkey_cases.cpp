// Faults the monkey found, each as the smallest play that shows it. The two below fail today
// and are disabled until bricks are kept on the plate; run them with
// --gtest_also_run_disabled_tests.
#include <cmath>

#include "build_fixture.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "game/bricks/move_stack.h"
#include "play_area.h"

namespace tess {
namespace {

constexpr float kTolerance = play_area::kBelowSurfaceTolerance;

float bottom(const Object& brick) { return brick.get<Renderer>()->bounds().min.y; }

class MonkeyCases : public BuildScene {};

// A brick deselected by the copy button is still falling free when a new brick is spawned
// into it; the new one pushes it into the plate, and when its freeze comes in those frames it
// stays there, 0.07 deep.
TEST_F(MonkeyCases, ABrickPushedIntoThePlateByASpawnIsNotFrozenThere) {
  Object* first = spawn(5);
  frames(110);  // just before its freeze
  run("press ButtonCopy");
  run("press ButtonRight");
  spawn(9);
  advance(3);
  ASSERT_TRUE(first->get<Body>()->kinematic());
  EXPECT_GE(bottom(*first), -kTolerance);
}

// Holding an arrow walks the selected brick through the fence, off the board, and it falls.
TEST_F(MonkeyCases, HoldingAnArrowNeverWalksABrickThroughTheFence) {
  for (const char* arrow : {"ButtonBack", "ButtonForward", "ButtonLeft", "ButtonRight"}) {
    for (const char* kind : {"1x1.332", "Round Brick 2x2", "Round Brick 1x3"}) {
      rt.loadSceneNow("MainScene");
      frames(1);
      Object* b = spawn(kindNamed(kind));
      ASSERT_EQ(run(std::string("down ") + arrow), "{\"ok\":true}");
      advance(12);  // 40 steps: further than across the plate
      ASSERT_EQ(run(std::string("up ") + arrow), "{\"ok\":true}");
      advance(0.5f);
      const Vec3 at = b->position();
      EXPECT_TRUE(play_area::withinFences(at))
          << kind << " held " << arrow << " ends at x " << at.x << ", z " << at.z;
      EXPECT_GE(bottom(*b), -kTolerance) << kind << " held " << arrow;
    }
  }
}

// Seeds 987654321 and 12345: a press whose click lands after its frame's physics step, then
// a key in the next frame, which has none, carry a brick two steps into a fence before the
// fence sees it. Its next physics step puts the brick back, and the brick, let go, freezes
// wholly inside. One move a frame, as fast as clicks and keys come, meets every phase of the
// frames against the physics steps.
TEST_F(MonkeyCases, MovesEveryFrameIntoAFenceAreHeldBack) {
  using Move = void (MoveStack::*)();
  const std::pair<const char*, Move> arrows[] = {{"left", &MoveStack::MoveLeft},
                                                 {"back", &MoveStack::MoveBack},
                                                 {"right", &MoveStack::MoveRight},
                                                 {"forward", &MoveStack::MoveForward}};
  for (auto [name, move] : arrows) {
    SCOPED_TRACE(name);
    rt.loadSceneNow("MainScene");
    frames(1);
    Object* b = spawn(kindNamed("Round Brick 1x3"));
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 90; ++i) {
      frames(1);
      (mover().*move)();
      const Vec3 at = b->position();
      ASSERT_TRUE(play_area::withinFences(at)) << "move " << i << " to " << at.x << ", " << at.z;
    }
    run("press ButtonCopy");  // let it go: it freezes where the fence left it
    advance(3);
    EXPECT_TRUE(b->get<Body>()->kinematic());
    EXPECT_TRUE(play_area::restsInside(b->get<Renderer>()->bounds()));
  }
}

// Seeds 77770 and 38885: a turn goes on after its brick is let go, and when the brick's
// freeze comes before the turn ends, the rest of the turn swings the frozen brick, which no
// fence sees, up to half a stud into the fence. Every phase of the freeze against the turn.
TEST_F(MonkeyCases, ABrickLetGoWhileItTurnsBesideAFenceRestsInside) {
  const float face = mainScenePlayArea().maxX;
  for (int phase = 0; phase < 10; ++phase) {
    SCOPED_TRACE(phase);
    rt.loadSceneNow("MainScene");
    frames(1);
    Object* b = spawn(kindNamed("Round Brick 2x6"));
    ASSERT_NE(b, nullptr);
    // Lengthwise beside the fence: a quarter turn reaches more than a stud past its face.
    while (b->get<Renderer>()->bounds().max.x + play_area::kStep < face) {
      mover().MoveRight();
      frames(1);
    }
    advance(0.2f * float(phase));
    ASSERT_EQ(run("press ButtonTurnRight"), "{\"ok\":true}");
    frames(2);
    spawn(kindNamed("Round Brick 2x2"));  // lets the turning brick go
    advance(4);
    EXPECT_TRUE(b->get<Body>()->kinematic());
    const Aabb box = b->get<Renderer>()->bounds();
    EXPECT_TRUE(play_area::restsInside(box)) << "reaches x " << box.max.x << " past " << face;
  }
}

// Seeds 20261230 and 69993: a brick's colliders stand a little inside what it draws, so one
// let go with its drawn side just past a fence's face never touches the fence, and freezes
// reaching into it.
TEST_F(MonkeyCases, ABrickLetGoWithItsSideJustPastAFenceRestsInside) {
  const float face = mainScenePlayArea().maxX;
  Object* b = spawn(kindNamed("Round Brick 1x4"));
  ASSERT_NE(b, nullptr);
  while (b->get<Renderer>()->bounds().max.x + play_area::kStep < face) {
    mover().MoveRight();
    frames(1);
  }
  frames(30);                 // settled on the plate
  const float past = 0.006f;  // less than the colliders stand inside
  const Vec3 at = b->position();
  b->setPosition({at.x + face + past - b->get<Renderer>()->bounds().max.x, at.y, at.z});
  spawn(kindNamed("Round Brick 2x2"));  // lets it go
  advance(3);
  EXPECT_TRUE(b->get<Body>()->kinematic());
  const Aabb box = b->get<Renderer>()->bounds();
  EXPECT_TRUE(play_area::restsInside(box)) << "reaches x " << box.max.x << " past " << face;
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Played by the monkey and cut down to what still breaks a merged tree with undo: a press on
// a brick that is never released, a turn, a second press, a press at the left edge, a spawn.
// One brick stays the selection.
TEST_F(MonkeyCases, PressesWithoutReleaseATurnAndASpawnLeaveOneSelection) {
  const char* const play[] = {
      "pointer 78.0 82.0 down",           "pointer 78.0 82.0 up",     "pointer 1054.0 202.0 down",
      "pointer 1054.0 202.0 up",          "press ButtonRight",        "press ButtonRight",
      "call GameManager.CreateBricks 22", "pointer 734.9 511.2 down", "press ButtonTurnLeft",
      "pointer 646.3 508.8 down",         "pointer 88.0 334.0 down",  "pointer 88.0 334.0 up",
      "call GameManager.CreateBricks 11", "advance 2.004984"};
  for (const char* line : play) ASSERT_EQ(run(line), "{\"ok\":true}") << line;
  EXPECT_EQ(rt.findAllWithTag("selected").size(), 1u);
}

}  // namespace
}  // namespace tess
