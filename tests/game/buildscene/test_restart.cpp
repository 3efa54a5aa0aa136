// Restarting the build scene with the real SQLite store: the stored "restart" is read back
// by the next start, in the same run or after a new launch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/game_content.h"
#include "engine/automation.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "game/engagement/ads_manager.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

const std::string kOk = "{\"ok\":true}";

// Restarting with the real SQLite store in a temporary folder.
class RestartWithStore : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tessellon-restart-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    launch();
  }
  void TearDown() override {
    rt.reset();
    fs::remove_all(dir);
  }
  std::string store() const { return (dir / "settings.db").string(); }
  // A fresh app start on the same store: the build scene loaded, not yet started.
  void launch() {
    rt.reset();
    RuntimeConfig config;
    config.settings = openSqliteSettings(store());
    ASSERT_TRUE(config.settings);
    config.randomSeed = 7;
    rt = std::make_unique<Runtime>(std::move(config));
    content = registerContent(*rt);
    rt->loadSceneNow("MainScene");
    automation = std::make_unique<Automation>(*rt, kFrame);
  }
  int storedRestart() const { return openSqliteSettings(store())->getInt("restart"); }
  std::string run(const std::string& line) { return automation->execute(line); }

  fs::path dir;
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<const GameContent> content;
  std::unique_ptr<Automation> automation;
};

TEST_F(RestartWithStore, RestartStoresOneThatTheNextStartResetsAndAnswersWithAnAdvert) {
  for (const bool relaunch : {false, true}) {
    const char* when = relaunch ? "after a new launch" : "in the same run";
    rt->frame(kFrame);
    ASSERT_EQ(run("call GameManager.CreateBricks 5"), kOk);
    for (const char* b : {"btnPause", "ButtonRestart", "ButtonRestartYes"})
      ASSERT_EQ(run(std::string("press ") + b), kOk) << b;
    // The click's frame ended with the scene reloaded; its start comes in the next frame.
    EXPECT_EQ(storedRestart(), 1) << when;
    if (relaunch) launch();  // the app closed before the scene started
    ASSERT_EQ(rt->sceneName(), "MainScene");
    rt->frame(kFrame);
    EXPECT_EQ(storedRestart(), 0) << when;
    AdsManager* ads = rt->findComponent<AdsManager>();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->interstitialRequests, 1) << when;
    EXPECT_EQ(rt->findWithTag("selected"), nullptr) << when;  // the build went with the scene
    EXPECT_EQ(rt->findAllWithTag("groundprt").size(), 80u) << when;
    rt->frame(kFrame);  // one start only: no second advert
    EXPECT_EQ(ads->interstitialRequests, 1) << when;
  }
}

}  // namespace
}  // namespace tess
