// Every brick kind of the catalogue, spawned on the plate as a player would.
#include <cmath>

#include "build_fixture.h"
#include "content/brick_catalogue.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "game/bricks/stack_control.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

// Distance of v from the nearest line origin + k * pitch.
float offGrid(float v, float origin, float pitch = 0.644f) {
  float t = (v - origin) / pitch;
  return std::fabs(t - std::round(t)) * pitch;
}

class Catalogue : public BuildScene {};

TEST_F(Catalogue, EveryKindSpawnsOnTheGridAndComesToRestOnTheGround) {
  for (const content::BrickKind& kind : content::brickKinds()) {
    SCOPED_TRACE(kind.templateName);
    Object* brick = spawn(kind.kind);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->name(), std::string(kind.templateName) + "(Clone)");
    EXPECT_EQ(brick->tag(), "selected");
    EXPECT_NE(brick->get<StackControl>(), nullptr);
    ASSERT_NE(brick->get<Body>(), nullptr);
    EXPECT_FALSE(brick->get<Body>()->kinematic());
    advance(2.f);
    Vec3 p = brick->position();
    EXPECT_NEAR(p.y, 0, 0.02f) << "rests on the plate";
    // Footprint edges on the cell lines of the plate.
    EXPECT_LT(offGrid(p.x - kind.width() / 2, 0.12f), 0.01f);
    EXPECT_LT(offGrid(p.z - kind.depth() / 2, -13.14093f), 0.01f);
    if (kind.colorOnFirstChild) {
      EXPECT_FALSE(brick->children().empty());
    }
    gm().removeselectedobject();
    frames(1);
  }
  EXPECT_TRUE(bricks().empty());
}

}  // namespace
}  // namespace tess
