// Undo cases that each turn on one detail of a step: colour alone telling two steps apart,
// the spawn's "moved since" flag coming back with the step, and the selection a step had
// when a tap joined it during a turn.
#include <string>

#include "build_fixture.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";

class UndoCases : public BuildScene {
 protected:
  void op(const std::string& operation) { ASSERT_EQ(run("call " + operation), kOk) << operation; }
  Color sky() { return find("panelZemin")->get<Renderer>()->color(); }
};

TEST_F(UndoCases, TwoRandomSkiesInARowAreTwoStepsOneUndoGoesBackOne) {
  op("GameManager.SelectRandomSky");
  const Color first = sky();
  op("GameManager.SelectRandomSky");
  ASSERT_FALSE(sky().near(first)) << "two different random colours";
  op("UndoHistory.Undo");
  EXPECT_TRUE(sky().near(first));
}

TEST_F(UndoCases, AnUndoneMoveLeavesTheBrickUnmovedSoTheNextSpawnReplacesIt) {
  op("GameManager.CreateBricks 5");
  advance(2.5f);
  op("MoveStack.MoveForward");
  advance(0.5f);
  op("UndoHistory.Undo");
  op("GameManager.CreateBricks 8");
  frames(2);
  EXPECT_EQ(bricks().size(), 1u) << "the unmoved brick gives way to the new one";
}

TEST_F(UndoCases, ATapThatJoinedATurnGivesTheSelectionBackToTheTurnedBrick) {
  op("GameManager.CreateBricks 5");
  for (int i = 0; i < 6; ++i) op("MoveStack.MoveForward");
  for (int i = 0; i < 6; ++i) op("MoveStack.MoveRight");
  advance(2.5f);
  op("GameManager.CreateBricks 8");
  advance(2.5f);
  Object* turned = selected();
  Object* placed = nullptr;
  for (Object* b : bricks())
    if (b != turned) placed = b;
  ASSERT_TRUE(turned && placed);
  op("MoveStack.RotateRight");
  frames(10);
  ASSERT_EQ(run("tap \"" + placed->name() + "\""), kOk);  // while the turn still runs
  ASSERT_EQ(selected(), placed);
  op("MoveStack.MoveForward");  // joins the turn's step, with the tapped brick selected
  advance(1.5f);
  op("UndoHistory.Undo");
  EXPECT_EQ(selected(), turned);
  EXPECT_EQ(placed->tag(), "Untagged");
  EXPECT_EQ(rt.findAllWithTag("selected").size(), 1u);
}

}  // namespace
}  // namespace tess
