// A save made while a brick is still coming down: the build keeps where the brick comes to
// rest, not a pose in the middle of its fall, so the reopened build does not hover.
#include <string>

#include "build_fixture.h"
#include "engine/physics.h"
#include "game/saves/build_text.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";

class SavingAFallingBrick : public BuildScene {};

TEST_F(SavingAFallingBrick, TheBuildKeepsWhereItComesToRest) {
  // A short time after a Stack (the copy starts 2 above its source) and after a spawn.
  struct Case {
    const char* what;
    bool stack;
    float wait;
  };
  const Case cases[] = {
      {"a stacked copy 0.1 s after the Stack", true, 0.1f},
      {"a stacked copy 0.3 s after the Stack", true, 0.3f},
      {"a stacked copy at rest", true, 2.5f},
  };
  int saves = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(run("call GameManager.RestartGame"), kOk);
    ASSERT_EQ(run("frames 2"), kOk);
    ASSERT_NE(spawn(8), nullptr) << c.what;
    advance(2.5f);
    ASSERT_EQ(run("call MoveStack.MoveDown"), kOk) << c.what;
    advance(c.wait);
    Object* falling = selected();
    ASSERT_NE(falling, nullptr) << c.what;
    const std::string name = falling->name();
    ASSERT_EQ(run("call GameManager.SaveScene"), kOk) << c.what;
    ++saves;
    advance(3);  // it has come to rest
    const Vec3 rest = falling->position();

    const auto build = saves::parse(rt.settings().getText("Build " + std::to_string(saves)));
    ASSERT_TRUE(build.complete()) << build.error;
    const saves::BrickRecord* record = nullptr;
    for (const auto& r : build.bricks)
      if (r.name == name) record = &r;
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_NEAR(record->position.y, rest.y, 0.02f) << c.what;
    EXPECT_NEAR(record->position.x, rest.x, 0.02f) << c.what;
    EXPECT_NEAR(record->position.z, rest.z, 0.02f) << c.what;
  }
}

}  // namespace
}  // namespace tess
