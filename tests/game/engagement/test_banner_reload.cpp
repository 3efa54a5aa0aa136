// The banner in a build scene that was loaded again: the advert component outlives the
// scene, so after a restart, an opened build or a way back through the menu it must show
// the banner of the scene now on screen, not the one that went with the first scene.
#include <string>

#include "build_fixture.h"
#include "engine/ui.h"
#include "game/engagement/ads_manager.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";

class BannerAfterReload : public BuildScene {
 protected:
  void beforeLoad() override {
    // The menu's own scene is not under test: a stand-in that plays straight on.
    rt.registerScene("LoginScene", [](Runtime& r) { r.create("LoginStandIn"); });
  }
  bool bannerShows() {
    Object* banner = rt.find("AdBanner");
    return banner && banner->activeInHierarchy();
  }
};

TEST_F(BannerAfterReload, EveryNewStartOfTheSceneShowsItsOwnBanner) {
  struct Reload {
    const char* how;
    std::string line;
  };
  const Reload reloads[] = {
      {"restart", "call GameManager.RestartGame"},
      {"the scene loaded again", "load MainScene"},
      {"menu, then play", "call GameManager.GoToLobby"},
  };
  for (const Reload& r : reloads) {
    ASSERT_EQ(run(r.line), kOk) << r.how;
    ASSERT_EQ(run("frames 2"), kOk) << r.how;
    if (rt.find("LoginStandIn")) {
      ASSERT_EQ(run("load MainScene"), kOk);
      ASSERT_EQ(run("frames 2"), kOk);
    }
    ASSERT_EQ(run("press btnBricks"), kOk) << r.how;
    EXPECT_TRUE(bannerShows()) << r.how;
    EXPECT_TRUE(rt.find("panelBannerBg")) << r.how;
    // Closing the catalogue takes this scene's banner down again.
    ASSERT_EQ(run("press btnBricks"), kOk) << r.how;
    EXPECT_FALSE(bannerShows()) << r.how;
  }
  // One advert component all along.
  EXPECT_EQ(rt.findAllWithTag("AdsManager").size(), 1u);
}

}  // namespace
}  // namespace tess
