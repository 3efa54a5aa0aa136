// The camera orbit in fixed steps of 1.5 degrees about the orbit target, and camera view.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

// Queues quarter turns through the game manager, runs them at one fixed step per frame and checks
// yaw, remaining angle and distance. Since a frame is one step of 1.5 degrees, a step count is an
// angle: 60 steps make 90 degrees. Most tests request a turn, call steps() and then read the
// camera; the last one toggles camera view instead and needs no steps.
class CameraOrbit : public BuildScene {
 protected:
  // One fixed (physics) step per frame.
  void steps(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFixedStep);
  }
  float yaw() { return camera().euler().y; }
  // Measured from the world's y axis, not from the target, so it stays constant over a turn only
  // while the orbit centre lies at x = z = 0.
  float distanceFromAxis() {
    Vec3 p = camera().position();
    return std::hypot(p.x, p.z);
  }
};

struct OrbitCase {
  std::string presses;  // R and L, all before the first step
  // Net turns times 60, as opposite presses cancel: LLRL leaves two left turns, 180 degrees, so
  // 120 steps.
  int steps;
  // Right lowers the yaw and left raises it, wrapped to 0..360: RRR gives -270, read as 90.
  float yawAfter;
};
void PrintTo(const OrbitCase& c, std::ostream* os) { *os << "presses " << c.presses; }

class OrbitPresses : public CameraOrbit, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(OrbitPresses, QueuedQuarterTurnsEndOnTheQuarter) {
  const OrbitCase& c = GetParam();
  const float radius = distanceFromAxis();
  for (char p : c.presses) p == 'R' ? gm().rotateCameraRight() : gm().rotateCameraLeft();
  if (c.steps > 0) {
    // Stops one step short, so that a turn ending too early is caught as well as one ending late.
    steps(c.steps - 1);
    EXPECT_NE(gm().orbitLeft(), 0) << "ended a step early";
  }
  steps(1);
  EXPECT_EQ(gm().orbitLeft(), 0);
  EXPECT_NEAR(yaw(), c.yawAfter, 1e-3f);
  EXPECT_NEAR(distanceFromAxis(), radius, 1e-3f);
  steps(5);  // at rest
  EXPECT_NEAR(yaw(), c.yawAfter, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Presses, OrbitPresses,
                         ::testing::Values(OrbitCase{"R", 60, 270}, OrbitCase{"L", 60, 90},
                                           OrbitCase{"RRR", 180, 90}, OrbitCase{"RL", 0, 0},
                                           OrbitCase{"LLRL", 120, 180}));

TEST_F(CameraOrbit, TheCameraKeepsFacingTheSamePointRelativeToTheTarget) {
  const Vec3 target = rt.findWithTag("Target")->position();
  // Cosine of the horizontal angle between the view direction and the target; the target takes the
  // camera's height so that pitch plays no part.
  auto aimError = [&] {
    Vec3 toTarget =
        glm::normalize(Vec3(target.x, camera().position().y, target.z) - camera().position());
    Vec3 flatForward = glm::normalize(Vec3(camera().forward().x, 0, camera().forward().z));
    return glm::dot(toTarget, flatForward);
  };
  const float before = aimError();
  gm().rotateCameraRight();
  for (int i = 0; i < 60; i += 15) {
    steps(15);
    EXPECT_NEAR(aimError(), before, 1e-4f) << i;
  }
}

TEST_F(CameraOrbit, TurningBackHalfwayReturnsToTheStart) {
  const Vec3 start = camera().position();
  gm().rotateCameraRight();
  steps(30);
  // 30 steps cover 45 of the 90 degrees. The left turn then adds -90 to the remaining 45, giving
  // -45, which another 30 steps use up.
  EXPECT_NEAR(gm().orbitLeft(), 45, 1e-4f);
  EXPECT_NEAR(yaw(), 315, 1e-3f);
  gm().rotateCameraLeft();
  EXPECT_NEAR(gm().orbitLeft(), -45, 1e-4f);
  steps(30);
  EXPECT_EQ(gm().orbitLeft(), 0);
  EXPECT_NEAR(yaw(), 0, 1e-3f);
  EXPECT_NEAR(glm::length(camera().position() - start), 0, 1e-3f);
}

TEST_F(CameraOrbit, SpawnAfterAQuarterTurnRightUsesQuadrantFour) {
  gm().rotateCameraRight();
  steps(60);
  gm().CreateBricks(1);
  ASSERT_NE(selected(), nullptr);
  EXPECT_EQ(gm().quadrant(), 4);
  EXPECT_EQ(selected()->position(), Vec3(12.68f, 0, 0.06307113f));
}

TEST_F(CameraOrbit, CameraViewHidesTheControlsAndItsReturnResetsTheRig) {
  Object& canvas = *gm().buildCanvas();
  Object& rig = *gm().cameraRig();
  // Kept in the rig's space, where turning the rig does not change it.
  const Vec3 cameraLocal = camera().localPosition();

  gm().cameramode();
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_TRUE(gm().imgTakeShot->activeSelf());
  EXPECT_TRUE(gm().btnBack->activeSelf());
  EXPECT_FALSE(gm().btnCameraView->activeSelf());

  rig.setEuler({20, 40, 0});  // what dragging in camera view does
  gm().cameramode();
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_FALSE(gm().imgTakeShot->activeSelf());
  EXPECT_FALSE(gm().btnBack->activeSelf());
  EXPECT_TRUE(gm().btnCameraView->activeSelf());
  EXPECT_EQ(rig.euler(), Vec3(0));
  EXPECT_EQ(camera().localPosition(), cameraLocal);
}

}  // namespace
}  // namespace tess
