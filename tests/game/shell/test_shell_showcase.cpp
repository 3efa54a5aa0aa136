// The menu's showcase: the brick rain's pace, places and end, and the two circling motions.
#include <cmath>
#include <numbers>
#include <set>

#include "content/scenes/shell_scenes.h"
#include "game/shell/showcase.h"
#include "shell_fixture.h"

namespace tess {
namespace {

// Rain from the real falling-brick template into an empty scene, at a fixed frame time.
struct Rain : ::testing::Test {
  Runtime rt{[] {
    RuntimeConfig c;
    c.randomSeed = 99;
    return c;
  }()};
  std::shared_ptr<const GameContent> content = registerContent(rt);

  std::vector<Object*> drops() {
    std::vector<Object*> out;
    for (Object* o : rt.all())
      if (o->get<FallingBrick>()) out.push_back(o);
    return out;
  }
  void start() {
    rt.registerScene("RainOnly", [](Runtime& r) {
      r.create("BockRain").add<BockRain>().ufo = r.templateNamed(kRainBrickTemplate);
    });
    rt.loadSceneNow("RainOnly");
  }
};

TEST_F(Rain, OneBrickEveryFifthOfASecondAtMostOnePerFrame) {
  struct Case {
    float dt;
    int frames;
    std::vector<int> framesWithADrop;  // 1-based
  };
  const Case cases[] = {
      {0.06f, 12, {4, 8, 12}},
      {0.3f, 4, {1, 2, 3, 4}},
      {0.1f, 6, {2, 4, 6}},
  };
  for (const Case& c : cases) {
    start();
    std::vector<int> got;
    std::size_t before = 0;
    for (int f = 1; f <= c.frames; ++f) {
      rt.frame(c.dt);
      std::size_t now = drops().size();
      EXPECT_LE(now, before + 1) << c.dt;
      if (now > before) got.push_back(f);
      before = now;
    }
    EXPECT_EQ(got, c.framesWithADrop) << "dt " << c.dt;
  }
}

TEST_F(Rain, BricksStartAtHeight25DepthZeroOnWholeXFromMinus9To8AndEnd) {
  start();
  std::set<int> xs;
  std::set<std::uint64_t> seen;
  for (int f = 0; f < 3000; ++f) {
    rt.frame(0.2f);
    for (Object* o : drops())
      if (seen.insert(o->id()).second) {
        Vec3 p = o->position();
        EXPECT_EQ(p.y, 25.f);
        EXPECT_EQ(p.z, 0.f);
        EXPECT_EQ(p.x, std::round(p.x));
        xs.insert(int(p.x));
      }
  }
  ASSERT_EQ(xs.size(), 18u);  // every one of the 18 places, 9 never
  EXPECT_EQ(*xs.begin(), -9);
  EXPECT_EQ(*xs.rbegin(), 8);
  // Each brick has an end: the rain never holds more than its life's worth.
  EXPECT_LE(drops().size(), 21u);  // 4 s of life at five a second, and the newest
}

using Showcase = ShellApp;

TEST_F(Showcase, TheMenusRainFallsOntoThePlateAndNeverPilesUp) {
  launch();
  std::size_t most = 0;
  bool landed = false;
  for (int i = 0; i < 40 * 60; ++i) {
    frames(1);
    std::size_t n = 0;
    for (Object* o : rt->all())
      if (o->get<FallingBrick>()) {
        ++n;
        landed = landed || (o->position().y < 1 && o->position().y > -1);
      }
    most = std::max(most, n);
  }
  EXPECT_TRUE(landed);
  EXPECT_LE(most, 22u);
  EXPECT_GE(most, 15u);
}

TEST_F(Showcase, TheCircleMakersFaceTheirFocusAndCoverTheirPathPerSecond) {
  struct Case {
    const char* object;
    float speed;
    float lapAtTen;  // seconds for one lap at a distance of 10
  };
  const Case cases[] = {{"Walker", 3, 20.94f}, {"Main Camera", 0.6f, 104.7f}};
  for (const Case& c : cases) {
    launch();
    Object* o = rt->find(c.object);
    Object* target = rt->findWithTag("Target");
    ASSERT_TRUE(o && target) << c.object;
    // From a distance of 10 on the target's level.
    Vec3 centre = target->position();
    o->setPosition(centre + Vec3(10, 0, 0));
    frames(1);
    Vec3 last = o->position();
    float path = 0;
    for (int i = 0; i < 60; ++i) {
      frames(1);
      path += glm::length(o->position() - last);
      last = o->position();
      Vec3 toTarget = glm::normalize(centre - o->position());
      EXPECT_GT(glm::dot(o->forward(), toTarget), 0.999f) << c.object;
    }
    EXPECT_NEAR(path, c.speed, c.speed * 0.01f) << c.object;
    // The angle covered in a second gives the lap time.
    Vec3 a = glm::normalize(Vec3(10, 0, 0)), b = glm::normalize(o->position() - centre);
    float turned = std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f));
    EXPECT_NEAR(2 * std::numbers::pi_v<float> / turned, c.lapAtTen, c.lapAtTen * 0.02f) << c.object;
  }
}

}  // namespace
}  // namespace tess
