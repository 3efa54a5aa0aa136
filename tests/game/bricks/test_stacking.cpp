// The brick body: stacking on contact, freezing, start-up with the shared sound source.
#include <string>

#include "brick_scene.h"
#include "engine/audio_source.h"
#include "engine/runtime.h"
#include "game/bricks/stack_control.h"

namespace tess {
namespace {

class Stacking : public BrickScene {};

TEST_F(Stacking, SelectedBrickMovedIntoAPlacedOneIsLiftedOntoIt) {
  Object& placed = selectedBrick("2x2");
  mover().MoveForward();
  mover().MoveForward();
  Object& moving = selectedBrick("2x2");
  advance(2.5f);  // the placed brick freezes; both rest on the ground
  ASSERT_TRUE(placed.get<Body>()->kinematic());
  mover().MoveForward();  // half-way into the placed brick
  const Vec3 moved = moving.position();
  const float top = placed.position().y + heightOf(placed);
  float highest = moved.y;
  for (int i = 0; i < 6; ++i) {
    frames(1);
    highest = std::max(highest, moving.position().y);
  }
  EXPECT_NEAR(highest, top, 0.01f);
  advance(1);
  // The overlap is resolved by the physics before the lift; the lift itself keeps x and z
  // (ContactRules), so only a small push-out remains.
  EXPECT_NEAR(moving.position().x, moved.x, 1e-3f);
  EXPECT_NEAR(moving.position().z, moved.z, 0.2f);
  EXPECT_GT(moving.position().y, placed.position().y + 0.5f * heightOf(placed));
}

TEST_F(Stacking, BrickDroppedOntoAOneByOneIsNotLiftedFromAbove) {
  Object& placed = placedBrick("1x1.327", kOpenGround, "-p");
  Object& falling = selectedBrick("1x3");
  falling.setPosition(placed.position() + Vec3(0, 2, 0));
  // A lift to the placed brick's y + 1 would show as a jump upward during the fall.
  // (the physics itself only eases it out of a slight overlap, a few mm per frame).
  float previous = falling.position().y;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    EXPECT_LT(falling.position().y, previous + 0.05f) << "frame " << i;
    previous = falling.position().y;
  }
  EXPECT_GT(falling.position().y, placed.position().y + 0.5f * heightOf(placed));
}

// The contact rules, one contact each, reported to the placed brick as the physics would.
TEST_F(Stacking, ContactRules) {
  enum class Lift { None, OnTop, PlusOne, FigureOnTop };
  struct Case {
    const char* name;
    const char* placedKind;
    const char* otherKind;
    float dy;           // other's position y minus the placed brick's
    bool dyIsGapBelow;  // dy instead gives the gap between other's top and placed bottom
    float normalY;      // from the other toward the placed brick
    bool otherSelected;
    bool placedPressed;
    bool otherMagenta;
    Lift want;
  };
  const Case cases[] = {
      {"side, same level", "2x2", "2x2", 0, false, 0, true, false, false, Lift::OnTop},
      {"side, not selected", "2x2", "2x2", 0, false, 0, false, false, false, Lift::None},
      {"from above", "2x2", "2x2", 0.5f, false, -1, true, false, false, Lift::None},
      {"from above within 0.05", "2x2", "2x2", 0.04f, false, -1, true, false, false, Lift::OnTop},
      {"from above beyond 0.05", "2x2", "2x2", 0.06f, false, -1, true, false, false, Lift::None},
      {"slides under, gap 0.1", "2x2", "2x2", 0.1f, true, 1, true, false, false, Lift::None},
      {"slides under, overlap 0.1", "2x2", "2x2", -0.1f, true, 1, true, false, false, Lift::None},
      {"under, gap 0.12", "2x2", "2x2", 0.12f, true, 1, true, false, false, Lift::OnTop},
      {"placed 1x1", "1x1.327", "2x2", 0, false, 0, true, false, false, Lift::PlusOne},
      {"other 1x1, gap 0.05", "2x2", "1x1.332", 0.05f, true, 1, true, false, false, Lift::PlusOne},
      {"figure", "2x2", "Char", 0, false, 0, true, false, false, Lift::FigureOnTop},
      {"figure on a 1x1", "1x1.329", "Char", 0, false, 0, true, false, false, Lift::FigureOnTop},
      {"placed brick pressed", "2x2", "2x2", 0, false, 0, true, true, false, Lift::None},
      {"other highlighted", "2x2", "2x2", 0, false, 0, true, false, true, Lift::None},
  };
  float x = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& placed = placedBrick(c.placedKind, {x, 2, -2}, "-p");
    Object& other = selectedBrick(c.otherKind);
    other.get<Body>()->setKinematic(true);  // keep the physics out of this contact
    float y = placed.position().y + c.dy;
    if (c.dyIsGapBelow) y = placed.position().y - c.dy - heightOf(other);
    other.setPosition({x + 0.3f, y, -2});
    if (!c.otherSelected) other.setTag("Untagged");
    if (c.otherMagenta) other.get<Renderer>()->setColor(kMagenta);
    StackControl& control = *placed.get<StackControl>();
    control.basildi = c.placedPressed;

    control.onContactStart(Contact{&other, other.position(), {0, c.normalY, 0}});
    const float base = placed.position().y;
    float want = y;
    if (c.want == Lift::OnTop) want = base + heightOf(placed);
    if (c.want == Lift::PlusOne) want = base + 1;
    if (c.want == Lift::FigureOnTop) want = base + heightOf(placed) + 5;
    EXPECT_FLOAT_EQ(other.position().y, want);
    EXPECT_EQ(other.position().x, x + 0.3f);
    EXPECT_EQ(other.position().z, -2.f);
    other.setTag("Untagged");
    x += 3;
  }
}

TEST_F(Stacking, GroundTilesLiftNothing) {
  Object* tile = rt.findWithTag("groundprt");
  ASSERT_NE(tile, nullptr);
  Object& brick = selectedBrick("2x2");
  const Vec3 at = brick.position();
  tile->get<StackControl>()->onContactStart(Contact{&brick, at, {0, 0, 1}});
  EXPECT_EQ(brick.position(), at);
}

TEST_F(Stacking, EveryTwoSecondsOnlyTheSelectedBrickStaysUnfrozen) {
  Object& placed = placedBrick("2x2", kOpenGround, "-p");
  placed.get<Body>()->setKinematic(false);
  Object& chosen = selectedBrick("1x3");
  chosen.get<Body>()->setKinematic(true);
  advance(2.1f);
  EXPECT_TRUE(placed.get<Body>()->kinematic());
  EXPECT_FALSE(chosen.get<Body>()->kinematic());
  for (Object* tile : rt.findAllWithTag("groundprt")) ASSERT_FALSE(tile->get<Body>()->kinematic());
}

TEST(StackControlStart, AddsTheSharedSourceWhenTheSoundObjectHasNone) {
  Runtime rt;
  Object& soundObject = rt.create("SoundObject");
  soundObject.setTag("SoundObject");
  Object& brick = rt.create("Round Brick 2x2(Clone)");
  auto clip = std::make_shared<AudioClip>(AudioClip{.name = "knock"});
  brick.add<StackControl>().sound = clip;
  rt.frame(1.f / 60);
  AudioSource* source = soundObject.get<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, clip);
  EXPECT_FALSE(source->playOnStart);
  EXPECT_EQ(brick.get<StackControl>()->source.get(), source);
}

}  // namespace
}  // namespace tess
