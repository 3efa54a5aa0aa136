// Undo and redo of the building steps, driven through the same buttons and operations a
// player and a script use, on the real build scene with real physics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixture.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/buildscene/undo_history.h"
#include "game/saves/build_text.h"
#include "scene_picture.h"
#include "test_saves_fixture.h"

namespace tess {

namespace {

const std::string kOk = "{\"ok\":true}";

// A build that uses every kind of step, one operation each, as buttons and `call` reach
// them. Between steps the scene runs on (physics settles, deselected bricks freeze).
const std::vector<std::string> kBuild = {
    "GameManager.CreateBricks 5",        // spawn
    "MoveStack.MoveForward",             // move
    "MoveStack.MoveRight",               // move (right refreshes the spawn point)
    "MoveStack.MoveDown",                // copy on top
    "MoveStack.RotateRight",             // turn, animated over 0.8 s
    "GameManager.SelectColor 3",         // paint
    "GameManager.CreateBricks 12",       // spawn: the moved copy stays
    "GameManager.CreateBricks 7",        // spawn: replaces the unmoved 12
    "MoveStack.MoveLeft",                // move
    "MoveStack.MoveDown",                // copy
    "GameManager.removeselectedobject",  // delete
    "GameManager.SelectGroundColor 4",   // ground from the palette
    "GameManager.SelectRandomSky",       // sky, a random colour
    "GameManager.SelectRandomTheme",     // ground and sky together
    "GameManager.SelectRandomGround",    // each tile a colour copy of its own
    "GameManager.CreateBricks 35",       // a kind that keeps its template's material
    "GameManager.CreateBricks 40",       // out of range: kind 1
};

class Undo : public BuildScene {
 protected:
  void op(const std::string& operation) { ASSERT_EQ(run("call " + operation), kOk) << operation; }
  // One step, then the scene runs on.
  void step(const std::string& operation) {
    op(operation);
    advance(2.5f);
  }
  std::vector<std::string> picture() { return scenePicture(rt, *automation); }
  ::testing::AssertionResult same(const std::vector<std::string>& expected) {
    const auto now = picture();
    if (now == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << firstDifference(expected, now);
  }
  UndoHistory& history() { return *rt.findComponent<UndoHistory>(); }
  // No frame runs between an undo and the picture: the physics would move the selected
  // brick by a hair. Bricks an undo removes are gone for the picture at once.
  void undo() { op("UndoHistory.Undo"); }
  void redo() { op("UndoHistory.Redo"); }
};

TEST_F(Undo, UndoingEveryStepWalksBackThroughTheExactScenesAndRedoWalksForward) {
  std::vector<std::vector<std::string>> pictures{picture()};
  for (const std::string& s : kBuild) {
    step(s);
    pictures.push_back(picture());
  }
  ASSERT_EQ(history().undoCount(), kBuild.size());
  for (std::size_t i = kBuild.size(); i-- > 0;) {
    undo();
    ASSERT_TRUE(same(pictures[i])) << "after undoing " << kBuild[i];
  }
  undo();  // nothing before the scene's start
  EXPECT_TRUE(same(pictures[0]));
  for (std::size_t i = 0; i < kBuild.size(); ++i) {
    redo();
    ASSERT_TRUE(same(pictures[i + 1])) << "after redoing " << kBuild[i];
  }
  redo();  // nothing left to redo
  EXPECT_TRUE(same(pictures.back()));
  // The scene runs on after the walk: the bricks it brought back are whole bricks again.
  advance(2.5f);
  for (Object* b : bricks()) EXPECT_EQ(b->get<Body>()->kinematic(), b->tag() != "selected");
}

TEST_F(Undo, ABrickBroughtBackIsTheSameBrickForTheStepsAroundIt) {
  step("GameManager.CreateBricks 5");
  const auto spawned = picture();
  step("MoveStack.MoveForward");
  const auto moved = picture();
  step("GameManager.removeselectedobject");
  undo();  // the brick is made anew...
  EXPECT_TRUE(same(moved));
  frames(1);
  undo();  // ...and the move before the delete still finds it
  EXPECT_TRUE(same(spawned));
  undo();  // the spawn removes it again
  EXPECT_TRUE(bricks().empty() || bricks().front()->destroyRequested());
  redo();
  redo();
  EXPECT_TRUE(same(moved));
  redo();  // and the delete takes the made-anew brick
  frames(1);
  EXPECT_TRUE(bricks().empty());
}

TEST_F(Undo, ANewStepClearsRedoAndStepsThatChangeNothingAreNoSteps) {
  step("MoveStack.MoveForward");      // nothing selected: no step
  step("GameManager.SelectColor 2");  // nothing to paint: no step
  step("GameManager.removeselectedobject");
  EXPECT_EQ(history().undoCount(), 0u);
  step("GameManager.CreateBricks 3");
  step("MoveStack.MoveForward");
  undo();
  ASSERT_EQ(history().redoCount(), 1u);
  step("MoveStack.RotateLeft");  // a new step
  EXPECT_EQ(history().redoCount(), 0u);
  const auto turned = picture();
  redo();
  EXPECT_TRUE(same(turned));
}

TEST_F(Undo, AButtonPressRecordsTheSameStepAsItsCall) {
  step("GameManager.CreateBricks 5");
  const Vec3 at = selected()->position();
  ASSERT_EQ(run("press ButtonForward"), kOk);
  ASSERT_EQ(run("press ButtonTurnLeft"), kOk);
  advance(1.5f);
  EXPECT_EQ(history().undoCount(), 3u);
  undo();
  undo();
  EXPECT_NEAR(selected()->position().z, at.z, 1e-5f);
  EXPECT_NEAR(selected()->euler().y, 0.f, 1e-4f);
}

TEST_F(Undo, AnUndoAfterATapGivesTheSelectionBackToTheStepsBrick) {
  step("GameManager.CreateBricks 5");
  for (int i = 0; i < 6; ++i) op("MoveStack.MoveForward");
  for (int i = 0; i < 6; ++i) op("MoveStack.MoveRight");
  advance(2.5f);
  step("GameManager.CreateBricks 8");
  const auto beforeMove = picture();
  Object* first = nullptr;
  for (Object* b : bricks())
    if (b != selected()) first = b;
  ASSERT_TRUE(first);
  step("MoveStack.MoveBack");
  // Tap the first brick: it becomes the selection, outside any step.
  ASSERT_EQ(run("tap \"" + first->name() + "\""), kOk);
  advance(2.5f);
  ASSERT_EQ(selected(), first);
  undo();  // the move of the second brick: it is the selection again, and the only one
  EXPECT_EQ(rt.findAllWithTag("selected").size(), 1u);
  EXPECT_EQ(first->tag(), "Untagged");
  EXPECT_TRUE(first->get<Body>()->kinematic());
  // Everything else is as before the move; the tapped brick stood unfrozen for a while.
  auto without = [&](std::vector<std::string> records) {
    std::erase_if(records, [&](const std::string& r) { return r.find(first->name()) != r.npos; });
    return records;
  };
  EXPECT_EQ(without(picture()), without(beforeMove));
}

TEST_F(Undo, AnUndoDuringATurnWaitsForItAndAMoveDuringTheTurnJoinsIt) {
  step("GameManager.CreateBricks 5");
  const auto beforeTurn = picture();
  op("MoveStack.RotateRight");
  frames(10);
  op("MoveStack.MoveForward");  // while the brick still turns
  undo();
  EXPECT_EQ(history().redoCount(), 0u);  // not yet: the turn runs
  for (int i = 0; i < 120 && history().redoCount() == 0; ++i) frames(1);
  ASSERT_EQ(history().redoCount(), 1u);
  EXPECT_TRUE(same(beforeTurn));
  EXPECT_EQ(history().undoCount(), 1u);  // the spawn; the turn with its move is one step
  redo();
  EXPECT_NEAR(selected()->euler().y, 90.f, 1e-3f);
}

TEST_F(Undo, TheButtonsShowWhetherTheyHaveAStepToTake) {
  auto colour = [this](const char* name) { return find(name)->get<Image>()->color; };
  const Color ready = history().ready, spent = history().spent;
  ASSERT_NE(ready, spent);
  EXPECT_EQ(colour("ButtonUndo"), spent);
  EXPECT_EQ(colour("ButtonRedo"), spent);
  step("GameManager.CreateBricks 5");
  EXPECT_EQ(colour("ButtonUndo"), ready);
  EXPECT_EQ(colour("ButtonRedo"), spent);
  ASSERT_EQ(run("press ButtonUndo"), kOk);
  frames(1);
  EXPECT_EQ(colour("ButtonUndo"), spent);
  EXPECT_EQ(colour("ButtonRedo"), ready);
  EXPECT_TRUE(bricks().empty());
}

TEST_F(Undo, ABrickDeletedUnderAFingerComesBackInItsColourNotTheHighlight) {
  step("GameManager.CreateBricks 5");
  step("GameManager.SelectColor 3");
  const Color painted = selected()->get<Renderer>()->color();
  ASSERT_EQ(run("tapdown \"" + selected()->name() + "\""), kOk);  // magenta while held
  ASSERT_EQ(selected()->get<Renderer>()->color(), kMagenta);
  op("GameManager.removeselectedobject");
  frames(1);
  undo();
  ASSERT_TRUE(selected());
  EXPECT_EQ(selected()->get<Renderer>()->color(), painted);
}

TEST_F(Undo, TheHistoryEndsWithTheScene) {
  step("GameManager.CreateBricks 5");
  op("GameManager.RestartGame");
  frames(2);
  EXPECT_EQ(history().undoCount(), 0u);
  const auto fresh = picture();
  undo();
  EXPECT_TRUE(same(fresh));
}

// Saving after an undo stores the scene the player sees, through the real file store.
class UndoThenSave : public SavesScene {};

TEST_F(UndoThenSave, TheSavedBuildHoldsTheBricksOfTheUndoneScene) {
  auto spawnAndMove = [this](int kind) {
    ASSERT_EQ(run("call GameManager.CreateBricks " + std::to_string(kind)), kOk);
    frames(1);
    press("ButtonForward");
    advance(2.5f);
  };
  spawnAndMove(5);
  spawnAndMove(12);
  press("ButtonDelete");  // the 12 goes
  advance(2.5f);
  ASSERT_EQ(run("call GameManager.SelectColor 6"), kOk);  // paints nothing: no step
  ASSERT_EQ(run("call UndoHistory.Undo"), kOk);           // the 12 is back
  frames(1);
  ASSERT_EQ(run("call GameManager.SaveScene"), kOk);
  const saves::ParsedBuild saved = saves::parse(text("Build 1"));
  ASSERT_TRUE(saved.complete()) << saved.error;
  std::vector<std::string> savedNames, sceneNames;
  for (const auto& b : saved.bricks) savedNames.push_back(b.name);
  for (Object* b : bricks()) sceneNames.push_back(b->name());
  std::sort(savedNames.begin(), savedNames.end());
  std::sort(sceneNames.begin(), sceneNames.end());
  EXPECT_EQ(savedNames, sceneNames);
  ASSERT_EQ(savedNames.size(), 2u);
  for (Object* b : bricks()) {
    const auto it = std::find_if(saved.bricks.begin(), saved.bricks.end(),
                                 [b](const saves::BrickRecord& r) { return r.name == b->name(); });
    ASSERT_NE(it, saved.bricks.end());
    EXPECT_NEAR(it->position.x, b->position().x, 1e-4f);
    EXPECT_NEAR(it->position.z, b->position().z, 1e-4f);
  }
}

}  // namespace

}  // namespace tess
