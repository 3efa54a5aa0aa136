// Hold-to-repeat: the arrow buttons' repeated steps and the brick panel's scroll buttons.
#include <cmath>
#include <string>
#include <vector>

#include "brick_scene.h"
#include "game/bricks/move_left_panel.h"
#include "game/bricks/ui_presser.h"

namespace tess {
namespace {

constexpr float kStep = 0.644f;

class ArrowRepeat : public BrickScene {
 protected:
  void SetUp() override {
    BrickScene::SetUp();
    brick = &selectedBrick("2x2");
    startZ = brick->position().z;
  }
  void down(int pointer = 0) {
    ASSERT_EQ(run("down ButtonForward " + std::to_string(pointer)), kOk);
  }
  void up(int pointer = 0) { ASSERT_EQ(run("up ButtonForward " + std::to_string(pointer)), kOk); }
  // Forward steps so far, clicks included.
  int steps() const { return int(std::lround((brick->position().z - startZ) / kStep)); }

  static constexpr const char* kOk = R"({"ok":true})";
  Object* brick = nullptr;
  float startZ = 0;
};

TEST_F(ArrowRepeat, RepeatsOnlyAfterTwoSecondsOfHolding) {
  down();
  advance(1.9f);
  EXPECT_EQ(steps(), 0);
  up();
  EXPECT_EQ(steps(), 1);  // the click
  advance(2.5f);          // the first press's delay runs out with the button up

  down();
  advance(3);
  EXPECT_GE(steps(), 1 + 3);
  EXPECT_LE(steps(), 1 + 4);
  up();
  const int afterRelease = steps();
  advance(1.5f);
  EXPECT_EQ(steps(), afterRelease);
}

TEST_F(ArrowRepeat, AHoldCountsFromTheFirstPressWhenPressedAgainInTime) {
  down();
  advance(0.5f);
  up();
  advance(0.5f);
  down();  // 1 s after the first press
  advance(0.92f);
  EXPECT_EQ(steps(), 1);  // just before 2 s after the first press: the first click only
  advance(0.35f);
  EXPECT_GE(steps(), 2);  // the hold began 2 s after the first press
  up();
}

TEST_F(ArrowRepeat, SecondPointerOnTheSameButtonCancelsTheHold) {
  down(0);
  down(1);
  advance(3);
  EXPECT_EQ(steps(), 0);
  up(1);
  up(0);
}

TEST_F(ArrowRepeat, ButtonNameChoosesTheMove) {
  const std::pair<const char*, Vec3> cases[] = {
      {"ArrowForward", {0, 0, kStep}},    {"ArrowBack", {0, 0, -kStep}},
      {"ArrowRight", {kStep, 0, 0}},      {"ArrowLeft", {-kStep, 0, 0}},
      {"ArrowBackRight", {0, 0, -kStep}}, {"ArrowForwardBack", {0, 0, kStep}},
      {"Arrow", {-kStep, 0, 0}},
  };
  for (auto [name, step] : cases) {
    UIPresser& presser = rt.create(name).add<UIPresser>();
    frames(1);
    const Vec3 before = brick->position();
    presser.Move();  // not held: nothing
    EXPECT_EQ(brick->position(), before) << name;
    presser.pressed = true;
    presser.Move();
    EXPECT_EQ(brick->position(), before + step) << name;
    presser.object().destroy();
  }
}

class PanelScroll : public BrickScene {
 protected:
  void SetUp() override {
    BrickScene::SetUp();
    gm().ShowPanelBricks();
    frames(1);
    list = find("BricksContent");
    ASSERT_NE(list, nullptr);
    startY = list->localPosition().y;
  }
  float raised() const { return list->localPosition().y - startY; }

  Object* list = nullptr;
  float startY = 0;
};

TEST_F(PanelScroll, NotchesStayWithinZeroToTen) {
  struct Press {
    const char* button;
    float hold;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    int count;
  };
  // The button named "Up" lowers the list; the other raises it.
  const Case cases[] = {
      {"tap raises one notch", {{"ButtonScrollDown", 0}}, 1},
      {"lowering at the start does nothing", {{"ButtonScrollUp", 0}}, 0},
      {"held raising stops at ten", {{"ButtonScrollDown", 1.5f}}, 10},
      {"held lowering stops at zero", {{"ButtonScrollDown", 0.2f}, {"ButtonScrollUp", 1.5f}}, 0},
      {"three up, one down",
       {{"ButtonScrollDown", 0},
        {"ButtonScrollDown", 0},
        {"ButtonScrollDown", 0},
        {"ButtonScrollUp", 0}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Press& p : c.presses) {
      ASSERT_EQ(run(std::string("down ") + p.button), R"({"ok":true})");
      advance(p.hold);
      ASSERT_EQ(run(std::string("up ") + p.button), R"({"ok":true})");
      advance(0.4f);  // the delay routine runs out with the button up
    }
    EXPECT_EQ(gm().panelNotches(), c.count);
    EXPECT_FLOAT_EQ(raised(), 60.f * float(c.count));
    // Back to the start for the next case.
    for (auto* b : {find("ButtonScrollUp"), find("ButtonScrollDown")})
      for (int i = 0; i < 10; ++i) b->get<MoveLeftPanel>()->movedown();
    ASSERT_EQ(gm().panelNotches(), 0);
  }
}

}  // namespace
}  // namespace tess
