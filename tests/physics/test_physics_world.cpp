#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics_world.h"

namespace tess {
namespace {

constexpr float kStep = 0.02f;
const Vec3 kUp{0, 1, 0};

using Kind = BodyMotion;

const char* nameOf(Kind kind) {
  switch (kind) {
    case Kind::Dynamic:
      return "dynamic";
    case Kind::Kinematic:
      return "kinematic";
    case Kind::Static:
      return "static";
  }
  return "?";
}

BodyDef boxDef(Vec3 position, Kind kind = Kind::Dynamic, Vec3 halfExtents = Vec3(0.5f)) {
  BodyDef def;
  def.boxes = {BoxShape{Vec3(0), halfExtents}};
  def.motion = kind;
  def.position = position;
  return def;
}

// A 20 x 1 x 20 slab whose top face is y = 0.
BodyDef floorDef(Kind kind) { return boxDef({0, -0.5f, 0}, kind, {10, 0.5f, 10}); }

class PhysicsWorldTest : public ::testing::Test {
 protected:
  void run(int steps) {
    for (int i = 0; i < steps; ++i) world.step(kStep);
  }
  // The one pending start, which must be a box on the floor: the normal on the box points up,
  // the one on the floor down, whichever of them is a.
  ContactStart oneLanding(BodyId floor, BodyId box) {
    const auto starts = world.takeContactStarts();
    if (starts.size() != 1) {
      ADD_FAILURE() << "expected one contact start, got " << starts.size();
      return {};
    }
    const ContactStart& c = starts[0];
    EXPECT_EQ(std::minmax(c.a, c.b), std::minmax(floor, box));
    const Vec3 expected = c.a == box ? kUp : -kUp;
    EXPECT_NEAR(glm::dot(c.normalOnA, expected), 1.f, 1e-3f) << "normalOnA is from b toward a";
    return c;
  }

  PhysicsWorld world;
};

TEST_F(PhysicsWorldTest, BoxFallsAndRestsOnStaticFloor) {
  world.add(floorDef(Kind::Static));
  const BodyId box = world.add(boxDef({0, 3, 0}));

  world.step(kStep);
  EXPECT_EQ(world.movedBodies(), std::vector<BodyId>{box});
  EXPECT_LT(world.position(box).y, 3.f);

  run(300);
  EXPECT_NEAR(world.position(box).y, 0.5f, 0.02f);
  EXPECT_NEAR(std::abs(glm::dot(world.rotation(box), Quat(1, 0, 0, 0))), 1.f, 1e-3f);
  EXPECT_TRUE(world.movedBodies().empty()) << "a resting box falls asleep";
}

struct ContactCase {
  Kind floor;
  bool floorAddedFirst;
};

class ContactStartTest : public PhysicsWorldTest,
                         public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactStartTest, ReportedOncePerStartWithNormalFromBTowardA) {
  const auto [floorKind, floorFirst] = GetParam();
  BodyId floor = kNoBody, box = kNoBody;
  if (floorFirst) floor = world.add(floorDef(floorKind));
  box = world.add(boxDef({0, 1.5f, 0}));
  if (!floorFirst) floor = world.add(floorDef(floorKind));

  run(150);  // falls, lands, rests
  const ContactStart landing = oneLanding(floor, box);
  EXPECT_NEAR(landing.point.y, 0.f, 0.05f);
  EXPECT_LE(std::abs(landing.point.x), 0.51f);
  EXPECT_LE(std::abs(landing.point.z), 0.51f);
  EXPECT_NEAR(world.position(box).y, 0.5f, 0.02f) << "it rests on the floor";

  run(50);
  EXPECT_TRUE(world.takeContactStarts().empty()) << "resting is no new start";

  world.setPose(box, {0, 5, 0}, Quat(1, 0, 0, 0));
  world.step(kStep);
  EXPECT_TRUE(world.takeContactStarts().empty());
  world.setPose(box, {0, 0.49f, 0}, Quat(1, 0, 0, 0));
  world.step(kStep);
  SCOPED_TRACE("touching anew after separating starts again");
  oneLanding(floor, box);
}

INSTANTIATE_TEST_SUITE_P(Floors, ContactStartTest,
                         ::testing::Values(ContactCase{Kind::Static, true},
                                           ContactCase{Kind::Static, false},
                                           ContactCase{Kind::Kinematic, true},
                                           ContactCase{Kind::Kinematic, false}),
                         [](const auto& info) {
                           return std::string(nameOf(info.param.floor)) +
                                  (info.param.floorAddedFirst ? "FloorFirst" : "BoxFirst");
                         });

TEST_F(PhysicsWorldTest, NoContactsWithoutADynamicBody) {
  const std::pair<Kind, Kind> pairs[] = {{Kind::Kinematic, Kind::Kinematic},
                                         {Kind::Kinematic, Kind::Static},
                                         {Kind::Static, Kind::Static}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(std::string(nameOf(first)) + " + " + nameOf(second));
    PhysicsWorld w;
    const BodyId a = w.add(boxDef({0, 0, 0}, first));
    w.add(boxDef({0.5f, 0, 0}, second));  // overlapping from the start
    w.step(kStep);
    w.setPose(a, {0.2f, 0, 0}, Quat(1, 0, 0, 0));  // and moved into each other
    w.step(kStep);
    EXPECT_TRUE(w.takeContactStarts().empty());
  }
}

TEST_F(PhysicsWorldTest, KinematicDynamicSwitchKeepsPoseAndTakesEffectAtOnce) {
  const Vec3 start{1, 3, 2};
  const Quat turned = glm::angleAxis(glm::radians(30.f), kUp);
  const BodyId body = world.add(boxDef(start, Kind::Kinematic));
  // Added second but re-added to the world by each switch: the pair's order flips inside.
  const BodyId floor = world.add(floorDef(Kind::Static));
  world.setPose(body, start, turned);
  run(10);
  EXPECT_EQ(world.position(body), start) << "a kinematic body does not fall";
  EXPECT_TRUE(world.movedBodies().empty());

  world.setKinematic(body, false);
  EXPECT_FALSE(world.kinematic(body));
  EXPECT_EQ(world.position(body), start);
  EXPECT_NEAR(std::abs(glm::dot(world.rotation(body), turned)), 1.f, 1e-6f);
  run(10);
  EXPECT_EQ(world.movedBodies(), std::vector<BodyId>{body});
  const Vec3 caught = world.position(body);
  EXPECT_LT(caught.y, start.y - 0.1f) << "a body switched to dynamic falls";

  world.setKinematic(body, true);
  EXPECT_TRUE(world.kinematic(body));
  EXPECT_EQ(world.position(body), caught);
  run(10);
  EXPECT_EQ(world.position(body), caught) << "switched back, it holds still";

  world.setKinematic(body, false);
  world.step(kStep);
  EXPECT_GT(world.position(body).y, caught.y - 0.01f) << "it starts again from rest";
  run(150);
  EXPECT_NEAR(world.position(body).y, 0.5f, 0.02f);
  oneLanding(floor, body);
}

TEST_F(PhysicsWorldTest, AGapIsNoTouch) {
  PhysicsWorld weightless(Vec3(0));
  const BodyId floor = weightless.add(floorDef(Kind::Static));
  const BodyId box = weightless.add(boxDef({0, 0.51f, 0}));  // inside the broadphase margin
  weightless.step(kStep);
  EXPECT_TRUE(weightless.takeContactStarts().empty());
  weightless.setPose(box, {0, 0.49f, 0}, Quat(1, 0, 0, 0));
  weightless.step(kStep);
  const auto starts = weightless.takeContactStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(std::minmax(starts[0].a, starts[0].b), std::minmax(floor, box));
}

TEST_F(PhysicsWorldTest, TeleportedBodyIsHitAtItsNewPlaceOnly) {
  for (Kind kind : {Kind::Kinematic, Kind::Static, Kind::Dynamic}) {
    SCOPED_TRACE(nameOf(kind));
    PhysicsWorld w;
    const BodyId ground = w.add(boxDef({0, -5.5f, 0}, Kind::Static, {20, 0.5f, 20}));
    const BodyId body = w.add(boxDef({0, 0, 0}, kind));
    auto hitBelow = [&w](float x) { return w.rayCast({x, 10, 0}, {x, -10, 0}); };
    ASSERT_TRUE(hitBelow(0));
    EXPECT_EQ(hitBelow(0)->body, body);

    w.setPose(body, {5, 0, 0}, Quat(1, 0, 0, 0));
    const auto atNew = hitBelow(5);
    ASSERT_TRUE(atNew);
    EXPECT_EQ(atNew->body, body) << "the nearer of body and ground";
    EXPECT_NEAR(atNew->point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(atNew->fraction, 9.5f / 20.f, 1e-3f);
    EXPECT_EQ(hitBelow(0)->body, ground);
    EXPECT_NEAR(w.bounds(body).center().x, 5.f, 1e-5f);
  }
}

TEST_F(PhysicsWorldTest, RayMissesAndDegenerateRaysAreNoHit) {
  world.add(boxDef({0, 0, 0}, Kind::Kinematic));
  EXPECT_FALSE(world.rayCast({3, 10, 0}, {3, -10, 0}));
  EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, 10, 0}));
}

TEST_F(PhysicsWorldTest, CompoundBodyBoundsAndRaysCoverEveryBox) {
  BodyDef bar = boxDef({0, 0, 0}, Kind::Kinematic);
  bar.boxes.push_back(BoxShape{{1, 0, 0}, Vec3(0.5f)});    // a 2 x 1 x 1 bar along local +x
  bar.rotation = glm::angleAxis(glm::radians(90.f), kUp);  // local +x turns to world -z
  const BodyId body = world.add(bar);

  const Aabb box = world.bounds(body);
  const float eps = 1e-4f;
  EXPECT_NEAR(box.min.x, -0.5f, eps);
  EXPECT_NEAR(box.max.x, 0.5f, eps);
  EXPECT_NEAR(box.min.y, -0.5f, eps);
  EXPECT_NEAR(box.max.y, 0.5f, eps);
  EXPECT_NEAR(box.min.z, -1.5f, eps);
  EXPECT_NEAR(box.max.z, 0.5f, eps);

  const auto onSecondBox = world.rayCast({0, 5, -1}, {0, -5, -1});
  ASSERT_TRUE(onSecondBox);
  EXPECT_EQ(onSecondBox->body, body);
  EXPECT_FALSE(world.rayCast({1, 5, 0}, {1, -5, 0})) << "the unturned place is empty";
}

// Whatever ends a support, a body asleep on it must wake and fall.
TEST_F(PhysicsWorldTest, RestingBodyFallsWhenItsSupportGoes) {
  const std::pair<const char*, std::function<void(PhysicsWorld&, BodyId)>> endings[] = {
      {"teleported away",
       [](PhysicsWorld& w, BodyId f) {
         w.setPose(f, {0, -50, 0}, {1, 0, 0, 0});
       }},
      {"removed", [](PhysicsWorld& w, BodyId f) { w.remove(f); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    PhysicsWorld w;
    const BodyId floor = w.add(floorDef(Kind::Kinematic));
    const BodyId box = w.add(boxDef({0, 1, 0}));
    for (int i = 0; i < 300; ++i) w.step(kStep);
    ASSERT_TRUE(w.movedBodies().empty()) << "the box should be asleep on the floor";
    end(w, floor);
    for (int i = 0; i < 30; ++i) w.step(kStep);
    EXPECT_LT(w.position(box).y, 0.f);
  }
}

TEST_F(PhysicsWorldTest, RemovingABodyMidContactIsSafe) {
  const BodyId floor = world.add(floorDef(Kind::Static));
  const BodyId box = world.add(boxDef({0, 0.6f, 0}));
  run(20);  // landed: a start is pending

  world.remove(box);
  EXPECT_FALSE(world.contains(box));
  EXPECT_EQ(world.bodyCount(), 1u);
  EXPECT_TRUE(world.takeContactStarts().empty()) << "its pending starts go with it";
  run(5);
  world.remove(box);  // twice is harmless

  const BodyId again = world.add(boxDef({0, 0.49f, 0}));
  EXPECT_GT(again, box) << "ids are never reused";
  world.step(kStep);
  oneLanding(floor, again);
}

// A solid floor holds what stands over it. An upright piece that may only move up and down
// sits in a tall kinematic block (as a lift can leave it); whatever the block does to it,
// it ends on the floor, not pressed into it or through it. A thin floor without the mark
// lets it go; a piece beside the floor falls past it either way.
TEST_F(PhysicsWorldTest, ASolidFloorHoldsWhatStandsOverIt) {
  struct Case {
    bool solid;
    float startY;  // the piece's bottom at the start
    float x;       // the piece's x: over the floor or beside it
    bool held;
  };
  const Case cases[] = {
      {true, 0.3f, 0, true},    // in the block, pressed down by it
      {true, -3.f, 0, true},    // fallen through already
      {false, 0.3f, 0, false},  // an unmarked thin floor gives way
      {true, 0.3f, 14, false},  // not over the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.solid ? "solid" : "plain") + " from " + std::to_string(c.startY));
    PhysicsWorld w;
    BodyDef floor = boxDef({0, -0.2f, 0}, Kind::Static, {10, 0.2f, 10});
    floor.solidFloor = c.solid;
    w.add(floor);
    // A tall block whose lower part overlaps the piece from above and from the side.
    w.add(boxDef({c.x + 0.3f, 1.5f, 0}, Kind::Kinematic, {0.5f, 1.5f, 0.5f}));
    BodyDef piece = boxDef({c.x, c.startY + 0.25f, 0}, Kind::Dynamic, {0.3f, 0.25f, 0.3f});
    piece.lockRotation = piece.lockHorizontal = true;
    const BodyId p = w.add(piece);
    for (int i = 0; i < 150; ++i) w.step(kStep);
    const float bottom = w.bounds(p).min.y;
    if (c.held) {
      EXPECT_GE(bottom, -0.03f);
      EXPECT_LE(bottom, 0.05f);
    } else {
      EXPECT_LT(bottom, -0.1f);
    }
  }
}

// A solid floor holds only where it is now: moved, it holds at its new place; moved away
// or removed (alone, or among many at once, both ways a removal of many goes), what stood
// on it falls.
TEST_F(PhysicsWorldTest, ASolidFloorHoldsOnlyWhereItIsNow) {
  enum class Change { MovedDown, MovedAside, Removed, RemovedWithMost, RemovedAmongMany };
  struct Case {
    Change change;
    const char* name;
    std::optional<float> restsAt;  // the piece's bottom; none: it falls
  };
  const Case cases[] = {
      {Change::MovedDown, "moved down", -3.f},
      {Change::MovedAside, "moved aside", std::nullopt},
      {Change::Removed, "removed", std::nullopt},
      {Change::RemovedWithMost, "removed with most bodies", std::nullopt},
      {Change::RemovedAmongMany, "removed among many", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    BodyDef floorBody = boxDef({0, -0.2f, 0}, Kind::Static, {10, 0.2f, 10});
    floorBody.solidFloor = true;
    const BodyId floor = w.add(floorBody);
    std::vector<BodyId> others;
    const int count = c.change == Change::RemovedAmongMany ? 20 : 4;
    for (int i = 0; i < count; ++i)
      others.push_back(w.add(boxDef({-40.f + 2.f * float(i), 0, 40}, Kind::Static)));
    BodyDef farFloor = floorBody;  // stays: there is still a floor to hold things
    farFloor.position = {100, -0.2f, 100};
    w.add(farFloor);
    BodyDef piece = boxDef({0, 0.25f, 0}, Kind::Dynamic, {0.3f, 0.25f, 0.3f});
    piece.lockRotation = piece.lockHorizontal = true;
    const BodyId p = w.add(piece);
    for (int i = 0; i < 50; ++i) w.step(kStep);
    const Quat level(1, 0, 0, 0);
    switch (c.change) {
      case Change::MovedDown:
        w.setPose(floor, {0, -3.2f, 0}, level);
        break;
      case Change::MovedAside:
        w.setPose(floor, {40, -0.2f, 0}, level);
        break;
      case Change::Removed:
        w.remove(floor);
        break;
      case Change::RemovedWithMost:  // 5 of 7: the world is made anew
        others.push_back(floor);
        w.remove(others);
        break;
      case Change::RemovedAmongMany:
        w.remove(std::vector<BodyId>{floor, others[0]});
        break;
    }
    for (int i = 0; i < 150; ++i) w.step(kStep);
    const float bottom = w.bounds(p).min.y;
    if (c.restsAt)
      EXPECT_NEAR(bottom, *c.restsAt, 0.05f);
    else
      EXPECT_LT(bottom, -1.f);
  }
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Removing many bodies at once (a scene reload) leaves the rest working as before: a box
// resting on a kinematic slab stays resting, one above falls onto the floor and starts a
// contact, rays and kinematic switches work; the removed are gone. Both when most bodies go
// (the world is made anew) and when a few do.
class BulkRemovalTest : public PhysicsWorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(BulkRemovalTest, KeepsTheRestWorkingAsBefore) {
  const int removed = GetParam();
  const BodyId floor = world.add(floorDef(Kind::Static));
  const BodyId slab = world.add(boxDef({5, 0.5f, 5}, Kind::Kinematic));
  const BodyId resting = world.add(boxDef({5, 1.5f, 5}));
  std::vector<BodyId> doomed;
  for (int i = 0; i < removed; ++i)
    doomed.push_back(world.add(boxDef({-8.f + float(i % 16), 0.5f, -8.f + float(i / 16)},
                                      i % 2 ? Kind::Kinematic : Kind::Static)));
  run(100);
  world.takeContactStarts();
  const Vec3 restingAt = world.position(resting);

  const BodyId falling = world.add(boxDef({0, 3, 0}));
  // A solid floor far off goes too; an id named twice or never made is no fault.
  BodyDef far = boxDef({40, -0.2f, 40}, Kind::Static, {5, 0.2f, 5});
  far.solidFloor = true;
  const BodyId farFloor = world.add(far);
  std::vector<BodyId> asked = doomed;
  asked.insert(asked.end(), {farFloor, doomed.front(), farFloor, BodyId(999999)});
  doomed.push_back(farFloor);
  world.remove(asked);
  EXPECT_EQ(world.bodyCount(), 4u);
  for (BodyId id : doomed) EXPECT_FALSE(world.contains(id));

  run(150);
  const auto starts = world.takeContactStarts();
  ASSERT_EQ(starts.size(), 1u) << "only the falling box lands; the resting one still rests";
  EXPECT_EQ(std::minmax(starts[0].a, starts[0].b), std::minmax(floor, falling));
  EXPECT_NEAR(world.position(falling).y, 0.5f, 0.02f);
  EXPECT_NEAR(world.position(resting).y, restingAt.y, 0.02f);

  auto hit = world.rayCast({5, 10, 5}, {5, -10, 5});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, resting);
  world.setKinematic(slab, false);
  run(100);
  EXPECT_NEAR(world.position(slab).y, 0.5f, 0.02f) << "the slab, now dynamic, rests on the floor";
  EXPECT_NEAR(world.position(resting).y, 1.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Counts, BulkRemovalTest, ::testing::Values(2, 200),
                         [](const auto& info) { return std::to_string(info.param) + "Removed"; });

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Many fixed bodies added at once (a build opening) join in one pass whatever they overlap:
// the tree of resting boxes stays balanced (a body at a time at one spot grows it a level per
// body), and the world works as if they had come one by one: a box already falling wakes and
// lands on them, a new one lands too, rays hit them, they leave and switch as any body.
struct BulkAddCase {
  const char* what;
  int count;
  bool onePlace;   // every body at the same spot
  bool boxOnThem;  // a box falls onto them (on a pile it touches every one: slow when huge)
};
class BulkAddTest : public PhysicsWorldTest, public ::testing::WithParamInterface<BulkAddCase> {};

TEST_P(BulkAddTest, JoinsInOnePassAndActsAsBodiesAddedOneByOne) {
  const BulkAddCase& c = GetParam();
  const BodyId floor = world.add(floorDef(Kind::Static));
  // Already there and falling when they come; it will rest on them.
  const BodyId falling = world.add(boxDef(!c.boxOnThem ? Vec3(-6, 3.5f, 9)
                                          : c.onePlace ? Vec3(0, 3.5f, 0)
                                                       : Vec3(-9, 3.5f, -9)));
  run(5);
  std::vector<BodyDef> defs;
  for (int i = 0; i < c.count; ++i) {
    const Vec3 at =
        c.onePlace ? Vec3(0, 0.5f, 0) : Vec3(float(i % 19) - 9.f, 0.5f, float(i / 19 % 19) - 9.f);
    defs.push_back(boxDef(at, i % 3 ? Kind::Kinematic : Kind::Static));
  }
  defs.push_back(boxDef({8, 0.5f, 9}, Kind::Kinematic));  // apart from the rest
  const std::vector<BodyId> ids = world.add(defs);
  ASSERT_EQ(ids.size(), defs.size());
  EXPECT_EQ(world.bodyCount(), defs.size() + 2);
  for (std::size_t i = 1; i < ids.size(); ++i) ASSERT_GT(ids[i], ids[i - 1]);

  const int depth = world.restingTreeDepth();
  EXPECT_LE(depth, 2 * int(std::log2(double(defs.size()) + 2)) + 4)
      << "the tree of resting boxes is balanced";

  const BodyId dropped = world.add(boxDef({8, 3, 9}));
  run(150);
  EXPECT_NEAR(world.bounds(falling).min.y, c.boxOnThem ? 1.f : 0.f, 0.05f)
      << "the falling box met the new ones";
  EXPECT_NEAR(world.bounds(dropped).min.y, 1.f, 0.05f);
  bool landed = false;
  for (const ContactStart& s : world.takeContactStarts())
    landed |= std::minmax(s.a, s.b) == std::minmax(dropped, ids.back());
  EXPECT_TRUE(landed);

  auto hit = world.rayCast({8, 10, 9}, {8, -10, 9}, [&](BodyId id) { return id != dropped; });
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, ids.back());
  // The last one leaves, the dropped box falls onto the floor.
  world.remove(ids.back());
  run(150);
  EXPECT_NEAR(world.bounds(dropped).min.y, 0.f, 0.05f);
  // One from the middle of the tree, switched and moved: it falls onto the floor.
  const BodyId middle = ids[ids.size() / 2 + 1 - ids.size() / 2 % 3];  // a kinematic one
  ASSERT_FALSE(world.isStatic(middle));
  world.setKinematic(middle, false);
  world.setPose(middle, {4, 4, 9}, Quat(1, 0, 0, 0));
  run(150);
  EXPECT_NEAR(world.bounds(middle).min.y, 0.f, 0.05f);
  world.remove(std::vector<BodyId>(ids.begin(), ids.end() - 1));
  EXPECT_EQ(world.bodyCount(), 3u);
  EXPECT_TRUE(world.contains(floor));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BulkAddTest,
                         ::testing::Values(BulkAddCase{"Few", 10, false, true},
                                           BulkAddCase{"ApartOnAGrid", 300, false, true},
                                           BulkAddCase{"HundredsAtOnePlace", 300, true, true},
                                           BulkAddCase{"HundredThousandAtOnePlace", 100000, true,
                                                       false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// A fixed body holds what lands on it the same way however it came to be fixed (added so,
// added in bulk, switched from dynamic, switched there and back), and keeps its friction:
// a box dropped on a rough slope stays where it lands, on a smooth one it slides away.
enum class Fixed { AddedKinematic, AddedStatic, AddedInBulk, SwitchedFromDynamic, ThereAndBack };

BodyDef slopeDef(Kind kind, float friction) {
  BodyDef def = boxDef({0, 0, 0}, kind, {3, 0.25f, 3});
  def.rotation = glm::angleAxis(glm::radians(20.f), Vec3(0, 0, 1));
  def.friction = friction;
  return def;
}

// Where a box dropped on the slope is after 3 s.
Vec3 landingOnSlope(Fixed how, float friction) {
  PhysicsWorld w;
  BodyId slope = kNoBody;
  switch (how) {
    case Fixed::AddedKinematic:
      slope = w.add(slopeDef(Kind::Kinematic, friction));
      break;
    case Fixed::AddedStatic:
      slope = w.add(slopeDef(Kind::Static, friction));
      break;
    case Fixed::AddedInBulk: {
      std::vector<BodyDef> defs{slopeDef(Kind::Kinematic, friction)};
      for (int i = 0; i < 100; ++i) defs.push_back(boxDef({float(i), 0, 50}, Kind::Kinematic));
      slope = w.add(defs).front();
      break;
    }
    case Fixed::SwitchedFromDynamic:
      slope = w.add(slopeDef(Kind::Dynamic, friction));
      w.setKinematic(slope, true);
      break;
    case Fixed::ThereAndBack:
      slope = w.add(slopeDef(Kind::Kinematic, friction));
      w.setKinematic(slope, false);
      w.setKinematic(slope, true);
      break;
  }
  const BodyId box = w.add(boxDef({0, 1.5f, 0}));
  for (int i = 0; i < 150; ++i) w.step(kStep);
  EXPECT_EQ(w.position(slope), Vec3(0)) << "the slope holds still";
  return w.position(box);
}

TEST(FixedBodies, HoldWhatLandsAsBeforeWhateverMadeThemFixed) {
  for (float friction : {0.8f, 0.f}) {
    const Vec3 reference = landingOnSlope(Fixed::AddedKinematic, friction);
    if (friction > 0)
      EXPECT_LT(std::abs(reference.x), 0.6f) << "a rough slope holds the box " << reference.x;
    else
      EXPECT_GT(std::abs(reference.x), 3.f) << "a smooth slope lets it slide " << reference.x;
    for (Fixed how : {Fixed::AddedStatic, Fixed::AddedInBulk, Fixed::SwitchedFromDynamic,
                      Fixed::ThereAndBack}) {
      const Vec3 at = landingOnSlope(how, friction);
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(at[axis], reference[axis], 1e-4f)
            << "friction " << friction << ", way " << int(how) << ", axis " << axis;
    }
  }
}

// A body made kinematic at first and switched to dynamic later keeps what it was made with:
// locked, it drops straight onto a smooth slope and stays upright there; unlocked, it slides
// and tips.
TEST(FixedBodies, SwitchedToDynamicKeepTheirLocks) {
  for (bool locked : {true, false}) {
    PhysicsWorld w;
    w.add(slopeDef(Kind::Static, 0));
    BodyDef def = boxDef({0, 2, 0}, Kind::Kinematic);
    def.friction = 0;
    def.lockRotation = def.lockHorizontal = locked;
    const BodyId box = w.add(def);
    for (int i = 0; i < 10; ++i) w.step(kStep);
    w.setKinematic(box, false);
    for (int i = 0; i < 100; ++i) w.step(kStep);
    const Vec3 at = w.position(box);
    const float upright = std::abs(w.rotation(box).w);
    EXPECT_LT(at.y, 1.9f) << "locked " << locked << ": it fell";
    if (locked) {
      EXPECT_FLOAT_EQ(at.x, 0.f);
      EXPECT_FLOAT_EQ(at.z, 0.f);
      EXPECT_NEAR(upright, 1.f, 1e-5f);
    } else {
      EXPECT_GT(std::abs(at.x), 0.5f);
      EXPECT_LT(upright, 0.999f);
    }
  }
}

// Rays meet a fixed body alike whether it waits untouched since it was added or has been
// dynamic before, and pass it by when the filter refuses it: a box turned on a box.
TEST(FixedBodies, RaysMeetThemAlikeWhateverTheyWereBefore) {
  struct Case {
    float x;
    bool refuseTop;
    std::optional<float> fraction;  // none: no hit
    bool hitsTop;
  };
  const Case cases[] = {{0, false, 8.5f / 20, true},
                        {0, true, 9.5f / 20, false},
                        {0.55f, false, 8.5f / 20, true},  // only the turned top reaches here
                        {0.55f, true, std::nullopt, false}};
  for (bool wasDynamic : {false, true}) {
    PhysicsWorld w;
    auto fixedAt = [&](Vec3 at, float turn) {
      BodyDef def = boxDef(at, wasDynamic ? Kind::Dynamic : Kind::Kinematic);
      def.rotation = glm::angleAxis(glm::radians(turn), kUp);
      const BodyId id = w.add(def);
      w.setKinematic(id, true);
      return id;
    };
    const BodyId below = fixedAt({0, 0, 0}, 0);
    const BodyId top = fixedAt({0, 1, 0}, 30);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "was dynamic " << wasDynamic << ", x " << c.x
                                      << ", refuse top " << c.refuseTop);
      const auto hit = w.rayCast({c.x, 10, 0}, {c.x, -10, 0},
                                 [&](BodyId id) { return !(c.refuseTop && id == top); });
      ASSERT_EQ(hit.has_value(), c.fraction.has_value());
      if (!hit) continue;
      EXPECT_EQ(hit->body, c.hitsTop ? top : below);
      EXPECT_NEAR(hit->fraction, *c.fraction, 1e-4f);
      EXPECT_NEAR(hit->point.y, 10 - 20 * *c.fraction, 1e-3f);
    }
  }
}

// A fixed body that nothing has come near leaves as any other does: alone, among a few, or
// with most of the world. Rays pass where it stood, a box dropped there falls to the floor,
// and the bodies beside it stay.
TEST(FixedBodies, LeaveUntouchedAsAnyOther) {
  enum class How { Alone, AmongAFew, WithMost };
  for (How how : {How::Alone, How::AmongAFew, How::WithMost}) {
    SCOPED_TRACE(int(how));
    PhysicsWorld w;
    const BodyId floor = w.add(floorDef(Kind::Static));
    std::vector<BodyDef> defs;
    for (int i = 0; i < 100; ++i)
      defs.push_back(boxDef({float(i % 10) - 4.5f, 0.5f, float(i / 10) - 4.5f},
                            i % 2 ? Kind::Kinematic : Kind::Static));
    const std::vector<BodyId> ids = w.add(defs);
    const BodyId gone = ids[55];  // stands at (0.5, 0.5, 0.5)
    switch (how) {
      case How::Alone:
        w.remove(gone);
        break;
      case How::AmongAFew:
        w.remove(std::vector<BodyId>{ids[3], gone, ids[90]});
        break;
      case How::WithMost:
        w.remove(std::vector<BodyId>(ids.begin(), ids.begin() + 80));
        break;
    }
    EXPECT_FALSE(w.contains(gone));
    auto down = [&](float x, float z) { return w.rayCast({x, 10, z}, {x, -10, z}); };
    const auto through = down(0.5f, 0.5f);
    ASSERT_TRUE(through);
    EXPECT_EQ(through->body, floor);
    const auto beside = down(4.5f, 4.5f);  // ids[99]
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->body, ids[99]);
    EXPECT_NEAR(beside->fraction, 9.f / 20, 1e-4f);

    const BodyId box = w.add(boxDef({0.5f, 3, 0.5f}, Kind::Dynamic, Vec3(0.4f)));
    for (int i = 0; i < 150; ++i) w.step(kStep);
    EXPECT_NEAR(w.bounds(box).min.y, 0.f, 0.05f);
    EXPECT_NEAR(w.bounds(box).center().x, 0.5f, 0.05f);
  }
}

}  // namespace
}  // namespace tess
