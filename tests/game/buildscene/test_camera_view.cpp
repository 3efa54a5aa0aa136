// Looking around in camera view: the arrow keys orbit the camera (RotateCam90), a drag
// turns the camera rig, and no press there is a tap on the scene.
#include <cmath>
#include <string>
#include <vector>

#include "brick_scene.h"
#include "engine/runtime.h"
#include "game/buildscene/rotate_cam90.h"

namespace tess {
namespace {

constexpr const char* kOk = R"({"ok":true})";

class CameraView : public BrickScene {
 protected:
  float yaw() { return camera().euler().y; }
  float distanceToCentre() {
    const Vec3 c = rt.findWithTag("Target")->position(), p = camera().position();
    return std::hypot(p.x - c.x, p.z - c.z);
  }
  Object& rig() { return *rt.findWithTag("CameraSetup"); }
  Object& buildCanvas() { return *gm().buildCanvas(); }
  Vec3 target() { return rt.findWithTag("Target")->position(); }
  void enterCameraView() {
    ASSERT_EQ(run("press btnCameraView"), kOk);
    frames(1);
    ASSERT_FALSE(buildCanvas().activeSelf());
  }
  void drag(Vec2 from, float dx) {
    auto at = [](Vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); };
    ASSERT_EQ(run("pointer " + at(from) + " down"), kOk);
    for (int i = 1; i <= 4; ++i)
      ASSERT_EQ(run("pointer " + at(from + Vec2(dx * i / 4, 0)) + " move"), kOk);
    ASSERT_EQ(run("pointer " + at(from + Vec2(dx, 0)) + " up"), kOk);
  }
};

struct KeyCase {
  std::vector<std::vector<Key>> frames;  // keys going down, frame by frame
  float yawAfter;
};

// One step per frame, not per physics step: at 60 frames per second a quarter turn takes 60
// frames, though only 50 physics steps pass meanwhile.
TEST_F(CameraView, ArrowKeysOrbitTheCameraOneStepPerFrameLeftKeyFirst) {
  const KeyCase cases[] = {
      {{{Key::Left}}, 90},
      {{{Key::Right}}, 270},
      {{{Key::Left, Key::Right}}, 90},  // both at once: the left one only
      {{{Key::Right}, {Key::Right}}, 180},
      {{{Key::Right}, {Key::Left}}, 0},  // the second cancels what is left of the first
  };
  RotateCam90* keys = camera().get<RotateCam90>();
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->targetObject.get(), rt.findWithTag("Target"));
  // In the build view the arrows step the brick; in the camera view they orbit.
  rt.input().queueKey(Key::Left);
  frames(1);
  EXPECT_EQ(keys->targetAngle, 0) << "the build view's arrows are the brick's";
  ASSERT_EQ(run("press btnCameraView"), kOk);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE("to yaw " + std::to_string(c.yawAfter));
    setCameraYaw(0);
    const float radius = distanceToCentre();
    for (const auto& down : c.frames) {
      for (Key k : down) rt.input().queueKey(k);
      frames(1);
    }
    frames(60 * 2 - int(c.frames.size()));
    EXPECT_EQ(keys->targetAngle, 0);
    EXPECT_NEAR(yaw(), c.yawAfter, 1e-3f);
    EXPECT_NEAR(distanceToCentre(), radius, 1e-3f);
  }
  setCameraYaw(0);
  ASSERT_EQ(run("key right"), kOk);
  frames(58);  // 59 frames: one step short
  EXPECT_NEAR(yaw(), 271.5f, 1e-3f);
  frames(1);
  EXPECT_NEAR(yaw(), 270, 1e-3f);
}

TEST_F(CameraView, ADragTurnsTheRigAndNoPressReachesTheScene) {
  Object& chosen = selectedBrick("1x3");
  const Vec3 centre = target();
  const Vec2 ground{640, 400};  // open ground in build view: a tap there moves the centre
  enterCameraView();

  drag(ground, 200);
  EXPECT_NEAR(normalizeDegrees(rig().euler().y), 300, 0.01f);  // the scene follows the finger
  EXPECT_EQ(target(), centre);
  EXPECT_EQ(selected(), &chosen);
  // A press on a button is no drag: the back button returns and the rig turns back.
  const Rect back = rt.screenRect(*find("btnBack"));
  drag({back.x + back.w / 2, back.y + back.h / 2}, 30);
  EXPECT_TRUE(buildCanvas().activeSelf());
  frames(1);
  EXPECT_EQ(rig().rotation(), Quat(1, 0, 0, 0));
  EXPECT_EQ(find("CameraDragArea"), nullptr);  // hidden with the camera view

  // In build view a drag turns nothing, and the press is a tap on the ground.
  drag(ground, 200);
  EXPECT_EQ(rig().rotation(), Quat(1, 0, 0, 0));
  EXPECT_NE(target(), centre);
}

}  // namespace
}  // namespace tess
