// Spawning from the catalogue: spawn points per camera quadrant, kinds and offsets, what a
// spawn does to the previous selection, and the steps that follow every spawn.
#include <ostream>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "engine/material.h"
#include "game/bricks/move_stack.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/ads_manager.h"

namespace tess {
namespace {

// Drives CreateBricks on the live scene and reads the outcome back from tags, positions,
// materials, panels and the log. Two pieces of state decide what happens to the previous brick:
// the "selected" tag and the move flag, which each successful spawn is expected to leave cleared.
// A test that wants to keep a brick therefore calls markMoveStarted before the next spawn, and one
// that wants it replaced does not. The parameterised fixtures build on this class and feed it
// tables of camera angles, spawn points and selections.
class Spawning : public BuildScene {
 protected:
  // Kind numbers index the parts directly, with no shift by one and no range check, so pass only
  // kinds that have a template.
  const Object& part(int kind) const { return *content->parts[std::size_t(kind)]; }
  std::string cloneName(int kind) const { return part(kind).name() + "(Clone)"; }
  Object& banner() { return *rt.findComponent<AdsManager>()->bannerObject.get(); }
  // What a tap or the copy button does to the selection: retag, nothing else.
  void select(Object& brick) {
    // Clearing every old tag first keeps the selection unique, also when the brick passed in
    // already carries the tag.
    for (Object* o : rt.findAllWithTag("selected")) o->setTag("Untagged");
    brick.setTag("selected");
  }
};

struct QuadrantCase {
  float yaw;
  int quadrant;
};
// GoogleTest finds this by argument-dependent lookup, so a failing case prints its yaw instead of
// the struct's raw bytes.
void PrintTo(const QuadrantCase& c, std::ostream* os) { *os << "yaw " << c.yaw; }

class QuadrantBounds : public Spawning, public ::testing::WithParamInterface<QuadrantCase> {};

TEST_P(QuadrantBounds, YawSelectsTheQuadrantWithExactBounds) {
  // The yaw has to be set first, because SetStartLocation picks the quadrant from the camera as it
  // stands at the call.
  setCameraYaw(GetParam().yaw);
  gm().SetStartLocation();
  EXPECT_EQ(gm().quadrant(), GetParam().quadrant) << "yaw " << GetParam().yaw;
}

// Each pair of neighbours pins one boundary: 45 still belongs to quadrant 1 and 46 to quadrant 2.
// Quadrant 1 wraps through zero, so 315 and 359 fall into it as well as 0.
INSTANTIATE_TEST_SUITE_P(Yaws, QuadrantBounds,
                         ::testing::Values(QuadrantCase{0, 1}, QuadrantCase{45, 1},
                                           QuadrantCase{46, 2}, QuadrantCase{135, 2},
                                           QuadrantCase{136, 3}, QuadrantCase{225, 3},
                                           QuadrantCase{226, 4}, QuadrantCase{314, 4},
                                           QuadrantCase{315, 1}, QuadrantCase{359, 1}));

struct SpawnPointCase {
  float yaw;
  int kind;
  Vec3 at;
};
void PrintTo(const SpawnPointCase& c, std::ostream* os) {
  *os << "kind " << c.kind << " at yaw " << c.yaw;
}

class SpawnPoints : public Spawning, public ::testing::WithParamInterface<SpawnPointCase> {};

// The spawn point is the quadrant's base point plus the kind's offset; quadrant 3 mirrors
// the base point and the z offset (never the x offset) about the plate's middle.
TEST_P(SpawnPoints, BrickStandsAtTheQuadrantsBasePointPlusItsKindsOffset) {
  const SpawnPointCase& c = GetParam();
  setCameraYaw(c.yaw);
  // SetStartLocation is not called here, so the position must come out right from the camera's yaw
  // and the spawn alone.
  gm().CreateBricks(c.kind);
  Object* brick = selected();
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->name(), cloneName(c.kind));
  EXPECT_FLOAT_EQ(brick->position().x, c.at.x);
  EXPECT_FLOAT_EQ(brick->position().y, c.at.y);
  EXPECT_FLOAT_EQ(brick->position().z, c.at.z);
  EXPECT_EQ(brick->euler(), Vec3(0));
}

// Kind 2 lies 0.32 further along z than kind 1. At yaw 0 that gives -12.81693 + 0.32 = -12.49693,
// while at yaw 180 the offset flips and gives 12.29507 - 0.32 = 11.97507. Kind 4 shows that x does
// not flip: -0.2 + 0.325 = 0.125 at yaw 180.
INSTANTIATE_TEST_SUITE_P(QuadrantsAndKinds, SpawnPoints,
                         ::testing::Values(SpawnPointCase{0, 1, {-0.2f, 0, -12.81693f}},
                                           SpawnPointCase{90, 1, {-12.436f, 0, 0.06307113f}},
                                           SpawnPointCase{180, 1, {-0.2f, 0, 12.29507f}},
                                           SpawnPointCase{270, 1, {12.68f, 0, 0.06307113f}},
                                           SpawnPointCase{0, 2, {-0.2f, 0, -12.49693f}},
                                           SpawnPointCase{180, 2, {-0.2f, 0, 11.97507f}},
                                           SpawnPointCase{180, 4, {0.125f, 0, 12.29507f}},
                                           SpawnPointCase{90, 8, {-12.111f, 0, 0.38307112f}},
                                           SpawnPointCase{0, 35, {0.125f, 1.5f, -12.81693f}},
                                           SpawnPointCase{180, 35, {0.125f, 1.5f, 12.29507f}},
                                           SpawnPointCase{0, 37, {-0.2f, 0, -12.49693f}}));

TEST_F(Spawning, SideQuadrantsAddTheZOffsetIn32BitFloats) {
  setCameraYaw(90);
  gm().CreateBricks(1);
  ASSERT_NE(selected(), nullptr);
  // EXPECT_EQ demands the exact float, where EXPECT_FLOAT_EQ would accept a few units in the last
  // place. Doing the sum in double precision could change the last digit and fail here.
  EXPECT_EQ(selected()->position().z, 0.06307113f);
}

TEST_F(Spawning, KindsOutsideTheCatalogueSpawnKindOne) {
  gm().CreateBricks(1);
  const Vec3 kindOne = selected()->position();
  // Covers both sides of the valid range: zero and a negative number below it, and the first
  // number past its end.
  for (int kind : {0, kBrickKinds + 1, -1}) {
    gm().CreateBricks(kind);
    Object* brick = selected();
    ASSERT_NE(brick, nullptr) << kind;
    EXPECT_EQ(brick->name(), cloneName(1)) << kind;
    EXPECT_EQ(brick->position(), kindOne) << kind;
  }
}

TEST_F(Spawning, SecondSpawnWithoutAMoveReplacesTheFirst) {
  spawn(5);
  spawn(5);
  ASSERT_EQ(bricks().size(), 1u);
  EXPECT_EQ(bricks()[0], selected());
  EXPECT_EQ(selected()->name(), cloneName(5));
}

TEST_F(Spawning, SpawnAfterAMoveKeepsThePreviousBrickDeselected) {
  Object* first = spawn(5);
  gm().markMoveStarted();  // what every move button does
  Object* second = spawn(8);
  ASSERT_EQ(bricks().size(), 2u);
  EXPECT_EQ(first->tag(), "Untagged");
  EXPECT_EQ(rt.findAllWithTag("selected"), std::vector<Object*>{second});
  // The spawn resets the flag, so the second brick counts as unmoved and would itself be replaced
  // by another spawn.
  EXPECT_FALSE(gm().moveStarted());
}

// Only the unmoved brick of the last spawn is thrown away; a selection the player made
// otherwise survives the next spawn, deselected.
class SpawnKeepsOtherSelections;

// The fixture is declared ahead of this struct because each needs the other: the function pointer
// takes the fixture by reference, and the fixture's base class takes this struct as its parameter
// type.
struct SelectionCase {
  const char* name;
  bool selectionSurvives;
  void (*makeSelection)(SpawnKeepsOtherSelections& t, Object& placed, Object& spawned);
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make these inherited members public, since the lambdas in the table below
// are not members and could not reach them otherwise.
class SpawnKeepsOtherSelections : public Spawning,
                                  public ::testing::WithParamInterface<SelectionCase> {
 public:
  using Spawning::rt;
  using Spawning::select;
};

TEST_P(SpawnKeepsOtherSelections, NextSpawnDeselectsOrReplaces) {
  Object* placed = spawn(5);
  gm().markMoveStarted();
  Object* spawned = spawn(8);
  GetParam().makeSelection(*this, *placed, *spawned);
  // A Handle rather than a raw pointer, because it tests false once its object is destroyed, which
  // is how the replaced case is recognised below.
  Handle chosen = selected();
  ASSERT_TRUE(chosen);
  // Counted after makeSelection, so that copies it made are included. With the older brick tapped,
  // kinds 5 and 8 make 2, and the next spawn brings 3; with the spawned brick tapped again, the
  // count stays at 2.
  const std::size_t before = bricks().size();

  Object* next = spawn(2);

  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->name(), cloneName(2));
  EXPECT_EQ(rt.findAllWithTag("selected").size(), 1u);
  if (GetParam().selectionSurvives) {
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->tag(), "Untagged");
    EXPECT_EQ(bricks().size(), before + 1);
  } else {
    EXPECT_FALSE(chosen);
    EXPECT_EQ(bricks().size(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Selections, SpawnKeepsOtherSelections,
    ::testing::Values(
        SelectionCase{
            "TappedOlderBrick", true,
            [](SpawnKeepsOtherSelections& t, Object& placed, Object&) { t.select(placed); }},
        SelectionCase{"CopyOfTheSpawnedBrick", true,
                      [](SpawnKeepsOtherSelections& t, Object&, Object& spawned) {
                        t.select(t.rt.instantiate(spawned));
                      }},
        SelectionCase{"RebuiltBrickTapped", true,
                      [](SpawnKeepsOtherSelections& t, Object& placed, Object&) {
                        Object& rebuilt = t.rt.instantiate(placed, {3, 0, 3}, Quat(1, 0, 0, 0));
                        rebuilt.setTag("Untagged");
                        t.select(rebuilt);
                      }},
        SelectionCase{"SpawnedBrickTappedAgain", false,
                      [](SpawnKeepsOtherSelections& t, Object& placed, Object& spawned) {
                        // The selection leaves the spawned brick and returns. It is still
                        // replaced, so what counts is which brick is selected at the spawn, not
                        // whether the selection ever moved away.
                        t.select(placed);
                        t.select(spawned);
                      }}),
    [](const ::testing::TestParamInfo<SelectionCase>& i) { return std::string(i.param.name); });

TEST_F(Spawning, SpawnAfterDeletingTheSelectionRemovesNothingElse) {
  Object* placed = spawn(5);
  gm().markMoveStarted();
  spawn(8);
  gm().removeselectedobject();
  // Gives the deletion a frame to complete before the next spawn looks for a previous brick.
  frames(1);
  Object* next = spawn(2);
  EXPECT_EQ(bricks().size(), 2u);
  EXPECT_EQ(placed->tag(), "Untagged");
  EXPECT_EQ(selected(), next);
}

TEST_F(Spawning, EveryKindButTheFigureTakesThePaletteColourInUse) {
  gm().SelectColor(3);
  const MaterialPtr& inUse = content->palette[3];
  for (int kind = 1; kind <= GameManager::kKinds; ++kind) {
    // Needed in every round, as each spawn clears the flag again.
    gm().markMoveStarted();  // keep each brick
    gm().CreateBricks(kind);
    Object* brick = selected();
    ASSERT_NE(brick, nullptr) << kind;
    const Renderer* r = brick->get<Renderer>();
    // Kind 35 must share its template's material object. The colour check makes sure that this
    // material can be told apart from palette entry 3.
    if (kind == 35) {
      EXPECT_EQ(r->sharedMaterial(), part(35).get<Renderer>()->sharedMaterial());
      EXPECT_NE(r->color(), inUse->color);
    } else {
      EXPECT_EQ(r->sharedMaterial(), inUse) << kind;
    }
  }
}

TEST_F(Spawning, AfterEverySpawnTheOrbitTargetStandsEightAboveTheGroundTile) {
  Object* target = rt.findWithTag("Target");
  ASSERT_NE(target, nullptr);
  for (float yaw : {0.f, 90.f, 180.f}) {
    // Moved away in every round, so a position left over from the previous yaw cannot pass. The
    // expected height is -1.22 + 8 = 6.78, with x and z back at 0.
    target->setPosition({1, 20, -2});
    setCameraYaw(yaw);
    gm().CreateBricks(3);
    EXPECT_EQ(target->position(), Vec3(0, -1.22f + 8, 0)) << yaw;
  }
}

TEST_F(Spawning, SpawnClosesTheBrickPanelAndBannerAndClearsThePendingTurn) {
  gm().ShowPanelBricks();
  ASSERT_TRUE(gm().PanelBricks->activeSelf());
  ASSERT_TRUE(banner().activeSelf());
  mover().angle = 1;
  // Only the difference matters: exactly one collection per spawn, whatever the scene's start
  // already ran.
  const int collections = rt.garbageCollections();
  gm().CreateBricks(6);
  EXPECT_FALSE(gm().PanelBricks->activeSelf());
  EXPECT_FALSE(gm().panelBannerBg->activeSelf());
  EXPECT_FALSE(banner().activeSelf());
  EXPECT_EQ(mover().angle, 0);
  EXPECT_EQ(rt.garbageCollections(), collections + 1);
}

TEST_F(Spawning, AFailingSpawnLogsOneLineAndLeavesThePanelOpen) {
  Object* placed = spawn(5);
  gm().markMoveStarted();
  gm().ShowPanelBricks();
  // With its template gone, kind 9 fails after the old selection was cleared but before the panel
  // is closed, which the last three checks rely on.
  gm().part[9] = nullptr;
  // Drops the lines logged so far, so that the next takeNew returns only what the failing spawn
  // wrote.
  rt.log().takeNew();
  gm().CreateBricks(9);
  const std::vector<std::string> lines = rt.log().takeNew();
  ASSERT_EQ(lines.size(), 1u);
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // prefix test.
  EXPECT_EQ(lines[0].rfind("CreateBrickError: ", 0), 0u) << lines[0];
  EXPECT_TRUE(gm().PanelBricks->activeSelf());
  EXPECT_EQ(placed->tag(), "Untagged");  // what clearing did stays done
  EXPECT_EQ(selected(), nullptr);
}

}  // namespace
}  // namespace tess
