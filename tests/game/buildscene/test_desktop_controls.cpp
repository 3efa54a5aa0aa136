// The keyboard and mouse beside the touch controls: each key does exactly what its button
// does, compared scene against scene on the real build scene with real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "content/game_content.h"
#include "engine/automation.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/buildscene/desktop_controls.h"
#include "game/buildscene/game_manager.h"
#include "scene_picture.h"

namespace tess {

namespace {

const std::string kOk = "{\"ok\":true}";

// A build scene of its own, so that two ways of doing a thing can be compared.
class Game {
 public:
  Game() : rt_(config()) {
    content_ = registerContent(rt_);
    rt_.loadSceneNow("MainScene");
    automation_ = std::make_unique<Automation>(rt_, 1.f / 60.f);
    run("frames 1");
  }
  void run(const std::string& line) { ASSERT_EQ(automation_->execute(line), kOk) << line; }
  void run(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) run(l);
  }
  std::vector<std::string> picture() { return scenePicture(rt_, *automation_); }

 private:
  static RuntimeConfig config() {
    RuntimeConfig c;
    c.randomSeed = 12345;
    return c;
  }
  Runtime rt_;
  std::shared_ptr<const GameContent> content_;
  std::unique_ptr<Automation> automation_;
};

using Lines = std::vector<std::string>;

// A moved brick of kind 5, selected; the same with the camera a quarter turn round, where
// "forward" is another world axis.
const Lines kMoved = {"call GameManager.CreateBricks 5", "advance 1", "call MoveStack.MoveForward",
                      "advance 2.5"};
const Lines kOrbited = {"call GameManager.CreateBricks 5",    "advance 1",
                        "call GameManager.rotateCameraRight", "advance 2.5",
                        "call MoveStack.MoveForward",         "advance 2.5"};
const Lines kUndone = {"call GameManager.CreateBricks 5", "advance 1",
                       "call MoveStack.MoveForward",      "advance 2.5",
                       "call UndoHistory.Undo",           "advance 1"};

struct KeyCase {
  Lines setup;
  std::string key;  // what the player types
  Lines button;     // what the player presses instead
  int lead = 1;     // frames before the key, so that it acts in the frame the click does
};

class KeyDoesWhatItsButtonDoes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDoesWhatItsButtonDoes, SceneForScene) {
  const KeyCase& c = GetParam();
  Game byKey, byButton, idle;
  for (Game* g : {&byKey, &byButton, &idle}) g->run(c.setup);
  const bool drag = c.key.rfind("rightdrag", 0) == 0;
  if (!drag) byKey.run({"frames " + std::to_string(c.lead), "key " + c.key});
  if (drag) byKey.run(c.key);  // the orbit starts in its second frame, the move's
  byButton.run(c.button);
  idle.run("frames " + std::to_string(drag ? 3 : c.lead + 1));
  for (Game* g : {&byKey, &byButton, &idle}) g->run("advance 2");
  const auto key = byKey.picture(), button = byButton.picture();
  EXPECT_TRUE(key == button) << firstDifference(button, key);
  EXPECT_FALSE(key == idle.picture()) << "the key did nothing";
}

INSTANTIATE_TEST_SUITE_P(
    DesktopControls, KeyDoesWhatItsButtonDoes,
    ::testing::Values(
        KeyCase{kMoved, "up", {"press ButtonForward"}},
        KeyCase{kMoved, "w", {"press ButtonForward"}},
        KeyCase{kMoved, "down", {"press ButtonBack"}}, KeyCase{kMoved, "s", {"press ButtonBack"}},
        KeyCase{kMoved, "left", {"press ButtonLeft"}}, KeyCase{kMoved, "a", {"press ButtonLeft"}},
        KeyCase{kMoved, "right", {"press ButtonRight"}},
        KeyCase{kMoved, "d", {"press ButtonRight"}},
        KeyCase{kOrbited, "w", {"press ButtonForward"}},
        KeyCase{kOrbited, "d", {"press ButtonRight"}},
        KeyCase{kMoved, "q", {"press ButtonTurnLeft"}},
        KeyCase{kMoved, "e", {"press ButtonTurnRight"}},
        KeyCase{kMoved, "space", {"press ButtonCopy"}},
        KeyCase{kMoved, "delete", {"press ButtonDelete"}},
        KeyCase{kMoved, "ctrl+z", {"press ButtonUndo"}},
        KeyCase{kUndone, "ctrl+shift+z", {"press ButtonRedo"}},
        // 1 is the kind spawned last, then the lowest kinds not spawned: 3 is kind 2.
        KeyCase{kMoved, "1", {"press btnBricks", "press button5"}, 3},
        KeyCase{kMoved, "3", {"press btnBricks", "press button2"}, 3},
        // Dragging right turns the build right: the camera orbits as its left button turns it.
        KeyCase{kMoved, "rightdrag 400 300 600 310", {"press ButtonCameraLeft", "frames 1"}},
        KeyCase{kMoved, "rightdrag 700 300 500 290", {"press ButtonCameraRight", "frames 1"}}));

class Desktop : public BuildScene {
 protected:
  void ok(const std::string& line) { ASSERT_EQ(run(line), kOk) << line; }
  DesktopControls& controls() { return *rt.findComponent<DesktopControls>(); }
};

TEST_F(Desktop, BrickKeysWaitWhileTheCameraViewOrADialogHasTheScreen) {
  Object* brick = spawn(5);
  ASSERT_TRUE(brick);
  const Vec3 at = brick->position();
  ok("call GameManager.cameramode");  // the camera view: the arrows are the camera's
  for (const char* k : {"up", "w", "d", "space", "delete", "1"}) ok(std::string("key ") + k);
  ok("call GameManager.cameramode");
  ok("key back");  // Escape is still the back key: the pause panel opens
  ASSERT_TRUE(find("PanelPause")->activeSelf());
  for (const char* k : {"up", "w", "space", "delete"}) ok(std::string("key ") + k);
  ok("key back");
  ok("key ctrl+w");  // Ctrl with a letter is no step
  EXPECT_EQ(selected(), brick);
  EXPECT_EQ(bricks().size(), 1u);
  EXPECT_EQ(brick->position().x, at.x);
  EXPECT_EQ(brick->position().z, at.z);
  ok("key w");  // and in the build view again it steps
  EXPECT_NE(brick->position().z, at.z);
}

TEST_F(Desktop, AHeldStepKeyRepeatsAfterTwoSecondsEveryThirdOfASecondUntilLetGo) {
  Object* brick = spawn(5);
  ASSERT_TRUE(brick);
  const float z0 = brick->position().z;
  auto steps = [&] { return int(std::lround((brick->position().z - z0) / 0.644f)); };
  ok("keydown w");
  EXPECT_EQ(steps(), 1);
  advance(1.9f);
  EXPECT_EQ(steps(), 1);
  advance(0.2f);  // 2 s held
  EXPECT_EQ(steps(), 2);
  advance(0.6f);
  EXPECT_EQ(steps(), 4);
  ok("keyup w");
  advance(1.f);
  EXPECT_EQ(steps(), 4);
  ok("key w");  // a tap steps once and never repeats
  advance(3.f);
  EXPECT_EQ(steps(), 5);
  ok("keydown w");  // a dialog ends a hold
  ok("key back");
  advance(3.f);
  ok("key back");
  advance(1.f);
  EXPECT_EQ(steps(), 6);
}

TEST_F(Desktop, TheNumberKeysOfferTheLastNineKindsSpawnedMostRecentFirst) {
  using Kinds = std::array<int, DesktopControls::kRecent>;
  EXPECT_EQ(controls().recentKinds(), (Kinds{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (int kind : {12, 5, 12, 30, 99}) spawn(kind);  // 99 spawns kind 1
  EXPECT_EQ(controls().recentKinds(), (Kinds{1, 30, 12, 5, 2, 3, 4, 6, 7}));
  for (int kind : {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}) spawn(kind);
  EXPECT_EQ(controls().recentKinds(), (Kinds{29, 28, 27, 26, 25, 24, 23, 22, 21}));
  ok("key 4");
  EXPECT_EQ(gm().lastChosenTemplate(), gm().part[26]);
  EXPECT_EQ(controls().recentKinds()[0], 26);
}

TEST_F(Desktop, TheWheelZoomsAlongTheViewWithinLimitsAndLeavesTheQuadrant) {
  Object& cam = camera();
  const Vec3 start = cam.position(), forward = cam.forward();
  const Vec3 euler = cam.euler();
  ok("wheel 2");
  const float step = controls().zoomStep;
  EXPECT_NEAR(glm::length(cam.position() - (start + forward * (2 * step))), 0, 1e-4f);
  ok("wheel 100");
  EXPECT_NEAR(glm::dot(cam.position() - start, forward), controls().zoomIn, 1e-3f);
  ok("wheel -100");
  EXPECT_NEAR(glm::dot(cam.position() - start, forward), -controls().zoomOut, 1e-3f);
  EXPECT_NEAR(glm::length(glm::cross(cam.position() - start, forward)), 0, 1e-3f);
  EXPECT_EQ(cam.euler(), euler);
  ok("wheel -3");  // already at the limit
  EXPECT_NEAR(glm::dot(cam.position() - start, forward), -controls().zoomOut, 1e-3f);
  EXPECT_EQ(run("wheel 1e9"), "{\"error\":\"wheel NOTCHES, -100 to 100\"}");
}

TEST_F(Desktop, F1ShowsAndHidesTheKeyListInBothViews) {
  Object* help = controls().PanelHelp.get();
  ASSERT_TRUE(help);
  EXPECT_EQ(help->name(), "PanelHelp");
  EXPECT_FALSE(help->activeSelf());
  ok("key f1");
  EXPECT_TRUE(help->activeInHierarchy());
  std::string listed;
  for (Object* o : rt.allIncludingInactive())
    if (o->parent() == help)
      if (const Text* t = o->get<Text>()) listed += t->text + "\n";
  for (const char* k : {"W A S D", "Q, E", "Space", "Delete", "1 .. 9", "Ctrl+Z", "Ctrl+Shift+Z",
                        "Right-drag", "Mouse wheel", "Esc", "F1"})
    EXPECT_NE(listed.find(k), std::string::npos) << k;
  ok("call GameManager.cameramode");
  ok("key f1");
  EXPECT_FALSE(help->activeSelf());
}

}  // namespace

}  // namespace tess
