// Faults the monkey found, each as the smallest play that shows it. The two below fail today
// and are disabled until bricks are kept on the plate; run them with
// --gtest_also_run_disabled_tests.
#include <cmath>

#include "build_fixture.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "play_area.h"

namespace tess {
namespace {

constexpr float kTolerance = play_area::kBelowSurfaceTolerance;

float bottom(const Object& brick) { return brick.get<Renderer>()->bounds().min.y; }

class MonkeyCases : public BuildScene {};

// A brick deselected by the copy button is still falling free when a new brick is spawned
// into it; the new one pushes it into the plate, and when its freeze comes in those frames it
// stays there, 0.07 deep.
TEST_F(MonkeyCases, DISABLED_ABrickPushedIntoThePlateByASpawnIsNotFrozenThere) {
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
TEST_F(MonkeyCases, DISABLED_HoldingAnArrowNeverWalksABrickThroughTheFence) {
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

}  // namespace
}  // namespace tess
