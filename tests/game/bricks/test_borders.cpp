// The play-area fences: which way each pushes, and once per start of contact.
#include <string>

#include "brick_scene.h"
#include "engine/runtime.h"
#include "game/bricks/borders_control.h"

namespace tess {
namespace {

TEST(Borders, NameDigitChoosesThePush) {
  const std::pair<const char*, Vec3> cases[] = {
      {"Border1", {0, 0, 0.5f}},  {"Border2", {0.5f, 0, 0}},  {"Border3", {0, 0, -0.5f}},
      {"Border4", {-0.5f, 0, 0}}, {"Border21", {0, 0, 0.5f}}, {"Border32", {0.5f, 0, 0}},
      {"Fence", {-0.5f, 0, 0}},
  };
  Runtime rt;
  Object& body = rt.create("Box");
  for (auto [name, push] : cases) {
    Object& fence = rt.create(name);
    BordersControl& control = fence.add<BordersControl>();
    const Vec3 at{1, 2, 3};
    body.setPosition(at);
    control.onContactStart(Contact{&body, at, {0, 0, 1}});
    EXPECT_EQ(body.position(), at + push) << name;
  }
}

// Real physics: a box resting deep in a fence is pushed once, then only eased out.
TEST(Borders, PushesOncePerStartOfContact) {
  Runtime rt;
  Object& ground = rt.create("Ground");
  ground.setPosition({0, -0.5f, 0});
  ground.add<Body>(std::vector<BoxShape>{{Vec3(0), {20, 0.5f, 20}}}, 0.f).motion =
      BodyMotion::Static;
  Object& fence = rt.create("Border1");
  fence.setPosition({0, 1, -6});  // inner face at z = -5
  fence.add<Body>(std::vector<BoxShape>{{Vec3(0), {10, 1, 1}}}, 0.f).motion = BodyMotion::Static;
  fence.add<BordersControl>();
  Object& box = rt.create("Box");
  const Vec3 start{0, 0.5f, -5.2f};  // 0.7 into the fence
  box.setPosition(start);
  box.add<Body>(std::vector<BoxShape>{{Vec3(0), {0.5f, 0.5f, 0.5f}}}, 1.f).freezeRotation = true;
  for (int i = 0; i < 120; ++i) rt.frame(1.f / 60);
  const float moved = box.position().z - start.z;
  EXPECT_GE(moved, 0.5f - 1e-4f);
  EXPECT_LT(moved, 0.9f);  // a second push would have made it at least 1
  EXPECT_NEAR(box.position().x, start.x, 1e-3f);
}

class BordersInScene : public BrickScene {};

TEST_F(BordersInScene, BrickSteppedIntoTheNearFenceIsPushedBackInward) {
  Object& brick = selectedBrick("2x2");
  advance(0.5f);
  Object* fence = find("Border1");
  ASSERT_NE(fence, nullptr);
  const float fenceFace = fence->get<Body>()->bounds().max.z;
  while (brick.get<Renderer>()->bounds().min.z > fenceFace) mover().MoveBack();
  const Vec3 stepped = brick.position();
  frames(3);
  EXPECT_GE(brick.position().z - stepped.z, 0.5f - 1e-4f);
  EXPECT_LT(brick.position().z - stepped.z, 0.644f);
  EXPECT_NEAR(brick.position().x, stepped.x, 1e-3f);
}

}  // namespace
}  // namespace tess
