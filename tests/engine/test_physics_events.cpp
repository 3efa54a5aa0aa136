/*
 * Tests how physics and pointer input reach component hooks. World builds unit boxes that each
 * carry a Body and a Probe, and their probes write to one log under the box's name. A test places
 * boxes, runs frames, then counts log entries and reads poses back. Nothing is delivered outside a
 * frame, so a frame must run between an action and its check.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "probe.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct World {
  Runtime rt;
  std::shared_ptr<ProbeLog> log = std::make_shared<ProbeLog>();

  // A half extent of 0.5 makes a unit cube: a floor at y -0.5 has its top at 0, and a box resting
  // on it has its centre at 0.5. The body is made static before the first frame sees it.
  Object& box(const std::string& name, Vec3 at, bool isStatic, bool kinematic = false) {
    Object& o = rt.create(name);
    o.setPosition(at);
    Body& b = o.add<Body>(std::vector<BoxShape>{{Vec3(0), Vec3(0.5f)}}, 1.f, kinematic);
    if (isStatic) b.motion = BodyMotion::Static;
    o.add<Probe>(log, name);
    return o;
  }
  void run(float seconds) {
    // The cast cuts toward zero, and 1/60 as a float is slightly large, so run(2) makes 119
    // frames; treat the length as approximate.
    for (int i = 0; i < int(seconds / kFrame); ++i) rt.frame(kFrame);
  }
};

TEST(Contacts, StartOncePerContactToBothBodiesWithNormalTowardTheReceiver) {
  World w;
  Object& floor = w.box("floor", {0, -0.5f, 0}, true);
  Object& falling = w.box("falling", {0, 2, 0}, false);
  w.run(2);
  EXPECT_EQ(w.log->count("floor:contact"), 1);
  EXPECT_EQ(w.log->count("falling:contact"), 1);
  // at() throws if no contact came, which fails the test instead of reading past the end.
  const Contact& onFloor = floor.get<Probe>()->contacts.at(0);
  const Contact& onBox = falling.get<Probe>()->contacts.at(0);
  EXPECT_EQ(onFloor.other, &falling);
  EXPECT_LT(onFloor.normal.y, -0.9f);  // from the box above toward the floor: down
  EXPECT_GT(onBox.normal.y, 0.9f);
  EXPECT_NEAR(falling.position().y, 0.5f, 0.05f);  // physics wrote the pose back

  // Teleporting away and back is a new start of contact.
  falling.setPosition({0, 3, 0});
  // These frames let physics see the boxes apart; without them the jump away and back would leave
  // no gap between the two contacts.
  w.run(0.1f);
  falling.setPosition({0, 0.5f, 0});
  w.run(0.2f);
  // The log is never cleared, so 2 is the landing plus the return.
  EXPECT_EQ(w.log->count("falling:contact"), 2);
}

TEST(Contacts, KinematicSwitchKeepsPoseAndPlacedBodiesMoveOnlyWhenCodeMovesThem) {
  World w;
  w.box("floor", {0, -0.5f, 0}, true);
  Object& b = w.box("b", {0, 3, 0}, false, true);
  w.run(0.5f);
  EXPECT_FLOAT_EQ(b.position().y, 3);  // kinematic: stays
  b.get<Body>()->setKinematic(false);
  w.run(1.5f);
  EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
  b.get<Body>()->setKinematic(true);
  // Placed in mid-air after the switch to kinematic; a dynamic body would fall from here.
  b.setPosition({2, 1, 0});
  w.run(0.2f);
  EXPECT_NEAR(b.position().x, 2, 1e-5);
  EXPECT_NEAR(b.position().y, 1, 1e-5);
}

TEST(Pointers, PressGoesToTheBodyUnderThePointerAndReleaseToTheSameObject) {
  World w;
  Object& cam = w.rt.create("Camera");
  cam.setTag("MainCamera");
  cam.add<Camera>();
  cam.setPosition({0, 0, -10});
  // Kinematic, so the boxes stay in front of the camera with no floor under them.
  Object& target = w.box("target", {0, 0, 0}, false, true);
  w.box("other", {3, 0, 0}, false, true);
  w.rt.frame(kFrame);
  Vec3 s = cam.get<Camera>()->worldToScreen(target.position());
  // The target lies on the camera's axis, so it shows at the centre, 640 by 360, of a 1280 by 720
  // screen.
  EXPECT_NEAR(s.x, 640, 1);
  EXPECT_NEAR(s.y, 360, 1);
  // Queuing only stores the event; the next frame delivers it. Press and release get a frame each.
  w.rt.input().queuePointer(0, {s.x, s.y}, true);
  w.rt.frame(kFrame);
  // The release far away still goes to the pressed object.
  w.rt.input().queuePointer(0, {5, 5}, false);
  w.rt.frame(kFrame);
  EXPECT_EQ(w.log->count("target:press"), 1);
  EXPECT_EQ(w.log->count("target:release"), 1);
  EXPECT_EQ(w.log->count("other:press"), 0);
  // +x of a camera at yaw 0 is on the right of the screen.
  EXPECT_GT(cam.get<Camera>()->worldToScreen({3, 0, 0}).x, 640);
}

}  // namespace
}  // namespace tess
