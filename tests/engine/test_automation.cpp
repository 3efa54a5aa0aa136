#include <gtest/gtest.h>

#include "content/scenes/demo_scene.h"
#include "engine/automation.h"
#include "engine/runtime.h"

namespace tess {
namespace {

struct Demo : ::testing::Test {
  Runtime rt;
  Automation au{rt, 1.f / 60.f};
  void SetUp() override {
    registerDemoScene(rt);
    rt.loadSceneNow("Demo");
  }
};

TEST_F(Demo, ButtonPressSpawnsABoxThatFallsOntoTheGround) {
  EXPECT_EQ(au.execute("press ButtonSpawn"), "{\"ok\":true}");
  EXPECT_EQ(au.execute("advance 3"), "{\"ok\":true}");
  std::string found = au.execute("find Spawned1");
  EXPECT_NE(found.find("\"name\":\"Spawned1\""), std::string::npos) << found;
  EXPECT_NE(found.find("\"kinematic\":false"), std::string::npos);
  ASSERT_NE(rt.find("Spawned1"), nullptr);
  EXPECT_NEAR(rt.find("Spawned1")->position().y, 0.5f, 0.05f);
}

TEST_F(Demo, AnswersHaveFixedShapesAndErrorsDoNotStopTheRun) {
  std::string dump = au.execute("dump");
  EXPECT_EQ(dump.rfind("{\"scene\":\"Demo\",\"time\":", 0), 0u) << dump;
  EXPECT_NE(dump.find("{\"name\":\"Main Camera\",\"tag\":\"MainCamera\",\"active\":true,\"parent\":null,"
                      "\"position\":[0,7,-16]"),
            std::string::npos);
  EXPECT_EQ(au.execute("   # a comment"), "");
  EXPECT_EQ(au.execute("fly away"), "{\"error\":\"unknown command fly\"}");
  EXPECT_EQ(au.execute("press Nothing"), "{\"error\":\"no active UI element named Nothing\"}");
  EXPECT_EQ(au.execute("setting set \"Build 1\" text \"a b\""), "{\"ok\":true}");
  EXPECT_EQ(au.execute("setting get \"Build 1\" text"), "{\"value\":\"a b\"}");
  EXPECT_EQ(au.execute("setting get Missing int"), "{\"value\":0}");
  EXPECT_EQ(au.execute("setting delete \"Build 1\""), "{\"ok\":true}");
  EXPECT_EQ(au.execute("setting get \"Build 1\" text"), "{\"value\":\"\"}");
  EXPECT_EQ(au.execute("scene"), "{\"scene\":\"Demo\"}");
  EXPECT_EQ(au.execute("tagged ekran").find("{\"objects\":[{\"name\":\"Canvas\""), 0u);
  rt.log().write("hello");
  EXPECT_EQ(au.execute("log"), "{\"lines\":[\"hello\"]}");
  EXPECT_EQ(au.execute("log"), "{\"lines\":[]}");
  EXPECT_EQ(au.execute("call Nobody.Nothing"), "{\"error\":\"unknown operation Nobody.Nothing\"}");
}

}  // namespace
}  // namespace tess
