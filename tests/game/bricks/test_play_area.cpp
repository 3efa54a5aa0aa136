// The play area's fences hold every brick in, whatever the pace, direction, camera quadrant,
// turn or copy that carries it toward an edge; and no brick ends below the plate.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "brick_scene.h"
#include "content/scenes/main_scene_borders.h"
#include "engine/runtime.h"

namespace tess {
namespace {

constexpr float kRestDepth = 0.03f;  // how far a resting brick sinks into what holds it

enum class Pace { Held, Every03s, EveryOtherFrame, BurstPerFrame };

const char* paceName(Pace p) {
  switch (p) {
    case Pace::Held:
      return "held";
    case Pace::Every03s:
      return "every 0.3 s";
    case Pace::EveryOtherFrame:
      return "every other frame";
    case Pace::BurstPerFrame:
      return "twelve per frame";
  }
  return "";
}

class PlayAreaFences : public BrickScene {
 protected:
  static constexpr const char* kOk = R"({"ok":true})";
  const PlayArea area = mainScenePlayArea();

  // Distance from the brick's footprint to the nearest fence face (negative: inside a fence).
  float clearanceOf(const Object& b) const {
    const Aabb box = b.get<Renderer>()->bounds();
    return std::min({box.min.x - area.minX, area.maxX - box.max.x, box.min.z - area.minZ,
                     area.maxZ - box.max.z});
  }
  // While it walks: never fallen, and never deeper in a fence than the steps taken since the
  // last physics step plus what one push leaves (a step is 0.644, the push 0.5). Reports the
  // first breach only, so that a failing walk stops there.
  bool held(const Object& b, int stepsPerFrame = 1) const {
    const float bottom = b.get<Renderer>()->bounds().min.y, clearance = clearanceOf(b);
    if (bottom >= -kRestDepth && clearance >= -(0.644f * float(stepsPerFrame) + 0.15f)) return true;
    ADD_FAILURE() << b.name() << " got away: bottom " << bottom << ", clearance " << clearance;
    return false;
  }
  // After settling: wholly inside the fences and on (or above) the plate.
  void expectInside(const Object& b) const {
    EXPECT_GE(clearanceOf(b), 0.f) << b.name();
    EXPECT_GE(b.get<Renderer>()->bounds().min.y, -kRestDepth) << b.name();
  }

  // `moves` steps with one arrow at a pace, checking the brick after every step.
  void walk(Object& brick, const std::string& button, Pace pace, int moves) {
    auto op = [&]() -> void (MoveStack::*)() {
      if (button == "ButtonForward") return &MoveStack::MoveForward;
      if (button == "ButtonBack") return &MoveStack::MoveBack;
      if (button == "ButtonLeft") return &MoveStack::MoveLeft;
      return &MoveStack::MoveRight;
    }();
    switch (pace) {
      case Pace::Held: {
        ASSERT_EQ(run("down " + button), kOk);
        const int frameCount = int((2.f + 0.3f * float(moves)) / kFrame);
        for (int i = 0; i < frameCount; ++i) {
          frames(1);
          if (!held(brick)) break;
        }
        ASSERT_EQ(run("up " + button), kOk);
        break;
      }
      case Pace::Every03s:
        for (int i = 0; i < moves; ++i) {
          ASSERT_EQ(run("press " + button), kOk);
          advance(0.3f);
          if (!held(brick)) return;
        }
        break;
      case Pace::EveryOtherFrame:
        for (int i = 0; i < moves; ++i) {
          ASSERT_EQ(run("press " + button), kOk);
          if (!held(brick)) return;
        }
        break;
      case Pace::BurstPerFrame:
        // A script's pace: a dozen steps, then a frame of one physics step.
        for (int i = 0; i < moves; i += 12) {
          for (int k = 0; k < 12; ++k) (mover().*op)();
          rt.frame(kFixedStep);
          if (!held(brick, 12)) return;
        }
        break;
    }
  }

  // A fresh selected brick of `kind` in the middle of the plate, seen from `yaw`.
  Object& brickInTheMiddle(int kind, float yaw) {
    for (Object* b : bricks()) b->destroy();
    frames(1);
    setCameraYaw(yaw);
    Object* b = spawn(kind);
    EXPECT_NE(b, nullptr);
    gm().markMoveStarted();
    b->setPosition({0.125f, 0, -0.32f});
    frames(2);
    return *b;
  }
};

// Every arrow in every camera quadrant at every pace: 24 steps reach a fence from the middle,
// 12 more press against it.
TEST_F(PlayAreaFences, NoPaceDirectionOrQuadrantWalksABrickOut) {
  const float yaws[] = {0, 90, 180, 270};
  const char* arrows[] = {"ButtonForward", "ButtonBack", "ButtonLeft", "ButtonRight"};
  const Pace paces[] = {Pace::Held, Pace::Every03s, Pace::EveryOtherFrame, Pace::BurstPerFrame};
  for (float yaw : yaws)
    for (const char* arrow : arrows)
      for (Pace pace : paces) {
        SCOPED_TRACE(std::string(arrow) + " " + paceName(pace) + " at yaw " +
                     std::to_string(int(yaw)));
        Object& brick = brickInTheMiddle(kindNamed("2x2"), yaw);
        walk(brick, arrow, pace, 36);
        advance(2.5f);  // settles and freezes
        ASSERT_EQ(selected(), &brick);
        expectInside(brick);
        EXPECT_LT(clearanceOf(brick), 0.7f) << "never reached the fence";
      }
}

// A long brick turned and copied against each fence: the turn sweeps it into the fence, the
// copies land on it there.
TEST_F(PlayAreaFences, TurnsAndCopiesAtAnEdgeStayIn) {
  const int longKind = kindNamed("6x1");
  for (float yaw : {0.f, 90.f, 180.f, 270.f})
    for (const char* arrow : {"ButtonForward", "ButtonBack", "ButtonLeft", "ButtonRight"}) {
      SCOPED_TRACE(std::string(arrow) + " at yaw " + std::to_string(int(yaw)));
      Object& brick = brickInTheMiddle(longKind, yaw);
      walk(brick, arrow, Pace::EveryOtherFrame, 30);
      for (const char* turn : {"ButtonTurnRight", "ButtonTurnRight", "ButtonTurnLeft"}) {
        ASSERT_EQ(run(std::string("press ") + turn), kOk);
        for (int i = 0; i < 60 && held(brick); ++i) frames(1);
      }
      walk(brick, arrow, Pace::EveryOtherFrame, 6);
      for (int copy = 0; copy < 3; ++copy) {
        ASSERT_EQ(run("press ButtonCopy"), kOk);
        Object* top = selected();
        ASSERT_NE(top, nullptr);
        walk(*top, arrow, Pace::EveryOtherFrame, 4);
        advance(1);
      }
      advance(2.5f);
      for (Object* b : bricks()) expectInside(*b);
    }
}

// The fences stand clear of every spawn: no kind, in no quadrant, starts out pushed.
TEST_F(PlayAreaFences, EveryKindSpawnsClearOfTheFencesInEveryQuadrant) {
  for (float yaw : {0.f, 90.f, 180.f, 270.f}) {
    setCameraYaw(yaw);
    for (int kind = 1; kind <= GameManager::kKinds; ++kind) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " at yaw " + std::to_string(int(yaw)));
      gm().CreateBricks(kind);
      Object* b = selected();
      ASSERT_NE(b, nullptr);
      const Vec3 spawned = b->position();
      frames(6);
      EXPECT_GT(clearanceOf(*b), 0.f);
      EXPECT_EQ(b->position().x, spawned.x);
      EXPECT_EQ(b->position().z, spawned.z);
    }
  }
}

}  // namespace
}  // namespace tess
