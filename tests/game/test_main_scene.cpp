// The build scene as a player drives it: through its buttons, by automation commands.
#include <cmath>

#include "build_fixture.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";

class MainSceneTest : public BuildScene {
 protected:
  // Opens the brick panel and presses a catalogue entry, as a player would.
  void pick(int kind) {
    ASSERT_EQ(run("press btnBricks"), kOk);
    ASSERT_EQ(run("press button" + std::to_string(kind)), kOk);
    frames(2);
  }
  std::vector<Object*> visibleButtons() {
    std::vector<Object*> out;
    for (Object* o : rt.all())
      if (o->get<Button>() && o->get<Image>() && rt.uiShown(*o)) out.push_back(o);
    return out;
  }
  void expectTwoHitsOverEveryButton(const std::string& state) {
    auto buttons = visibleButtons();
    ASSERT_FALSE(buttons.empty());
    for (Object* b : buttons) {
      Rect r = rt.screenRect(*b);
      Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
      EXPECT_EQ(rt.uiRaycast(centre).size(), 2u) << b->name() << " (" << state << ")";
    }
  }
};

TEST_F(MainSceneTest, EveryVisibleControlGivesExactlyTwoUiHitsSoTapsDoNotReachBricks) {
  expectTwoHitsOverEveryButton("build view");
  run("press btnBricks");
  ASSERT_TRUE(find("PanelBricks"));
  expectTwoHitsOverEveryButton("brick panel open");
  // Scrolled to the end, the entries that still show are as safe.
  for (int i = 0; i < 12; ++i) run("press ButtonScrollDown");
  expectTwoHitsOverEveryButton("brick panel scrolled");
  // Open areas of the screen let taps through.
  EXPECT_TRUE(rt.uiRaycast({640, 300}).empty());
  run("press btnBricks");
  run("press btnCameraView");
  ASSERT_NE(find("btnBack"), nullptr);
  expectTwoHitsOverEveryButton("camera view");
}

TEST_F(MainSceneTest, SpawningTheSameKindTwiceWithoutAMoveLeavesOneBrick) {
  pick(5);
  pick(5);
  advance(0.5f);
  EXPECT_EQ(bricks().size(), 1u);
  ASSERT_NE(selected(), nullptr);
  EXPECT_EQ(selected()->name(), std::string(content->parts[5]->name()) + "(Clone)");
}

TEST_F(MainSceneTest, SpawnMoveSpawnKeepsBothBricksWithOnlyTheNewOneSelected) {
  pick(5);
  ASSERT_EQ(run("press ButtonForward"), kOk);
  pick(8);
  advance(0.5f);
  ASSERT_EQ(bricks().size(), 2u);
  EXPECT_EQ(rt.findAllWithTag("selected").size(), 1u);
  EXPECT_EQ(selected()->name(), std::string(content->parts[8]->name()) + "(Clone)");
}

TEST_F(MainSceneTest, ABrickMovedSidewaysIntoAPlacedOneEndsOnItsTop) {
  pick(8);  // a 2x2 brick
  advance(1);
  for (int i = 0; i < 3; ++i) run("press ButtonForward");
  advance(0.5f);
  Object* placed = selected();
  ASSERT_NE(placed, nullptr);
  pick(8);        // the second one spawns one row in front of it, two steps away
  advance(2.5f);  // the first freezes
  ASSERT_TRUE(placed->get<Body>()->kinematic());
  Object* mover = selected();
  ASSERT_NE(mover, placed);
  float placedTop = placed->position().y + placed->get<Renderer>()->bounds().size().y;
  for (int i = 0; i < 3; ++i) run("press ButtonForward");
  advance(2);
  EXPECT_NEAR(mover->position().x, placed->position().x, 1e-3);
  EXPECT_NEAR(mover->position().z, placed->position().z, 1e-3);
  EXPECT_NEAR(mover->position().y, placedTop, 0.15f);
}

TEST_F(MainSceneTest, AShiftedKindTurnedTwiceReturnsToItsStart) {
  int kind = 2;  // odd by even: shifts by half a step when turned
  pick(kind);
  advance(2.5f);
  Object* brick = selected();
  ASSERT_NE(brick, nullptr);
  Vec3 start = brick->position();
  run("press ButtonTurnRight");
  advance(1.2f);
  Vec3 mid = brick->position();
  EXPECT_GT(glm::length(Vec3(mid.x - start.x, 0, mid.z - start.z)), 0.3f);
  EXPECT_NEAR(brick->euler().y, 90, 0.01);
  run("press ButtonTurnRight");
  advance(1.2f);
  EXPECT_NEAR(brick->position().x, start.x, 1e-3);
  EXPECT_NEAR(brick->position().z, start.z, 1e-3);
  EXPECT_NEAR(brick->euler().y, 180, 0.01);
}

TEST_F(MainSceneTest, PaintingWithTheBrickPanelOpenOnlyTintsTheCatalogue) {
  pick(8);
  advance(0.5f);
  Object* brick = selected();
  ASSERT_NE(brick, nullptr);
  Color before = brick->get<Renderer>()->color();
  run("press btnBricks");
  ASSERT_NE(find("PanelBricks"), nullptr);
  run("call GameManager.SelectColor 3");
  EXPECT_EQ(brick->get<Renderer>()->color(), before);
  EXPECT_EQ(find("button1")->get<Image>()->color, content->palette[3]->color);
  EXPECT_EQ(find("btnBricks")->get<Image>()->color, content->palette[3]->color);
  run("press btnBricks");  // closed: the next choice paints the brick
  run("call GameManager.SelectColor 3");
  EXPECT_EQ(brick->get<Renderer>()->sharedMaterial(), content->palette[3]);
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

TEST_F(MainSceneTest, TheCameraRigFollowsTheOrbitCentreUpAndDownSmoothly) {
  Object* target = rt.findWithTag("Target");
  Object* rig = rt.findWithTag("CameraSetup");
  ASSERT_TRUE(target && rig);
  const float start = rig->position().y;
  target->setPosition(target->position() + Vec3(0, 10, 0));  // a tap on a high brick
  frames(1);
  EXPECT_GT(rig->position().y, start);
  EXPECT_LT(rig->position().y, start + 2);  // no jump
  advance(4);
  EXPECT_NEAR(rig->position().y, start + 10, 0.05f);
  target->setPosition(target->position() - Vec3(0, 10, 0));
  advance(4);
  EXPECT_NEAR(rig->position().y, start, 0.05f);
}

}  // namespace
}  // namespace tess
