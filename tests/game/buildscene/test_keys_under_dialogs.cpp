// Keys under a dialog or an advert: nothing under them hears a key, as nothing hears a tap.
// A brick key (a step, a turn, a stack, a spawn) does nothing while any of them shows, and
// acts again once it is gone.
#include <functional>
#include <string>

#include "build_fixture.h"
#include "engine/services.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/screenshot_script.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";

class KeysUnderDialogs : public BuildScene {};

TEST_F(KeysUnderDialogs, NoBrickKeyActsWhileADialogOrAnAdvertCoversTheBuild) {
  bool advertUp = false;
  rt.services().coveringScreen = [&advertUp] { return advertUp; };
  struct Cover {
    const char* what;
    std::function<void(bool)> show;
  };
  auto panel = [this](Handle GameManager::*field) {
    return [this, field](bool on) { (gm().*field)->setActive(on); };
  };
  // Hidden at start, where a lookup by name does not see it.
  Object* preview = rt.findComponent<ScreenShotScript>()->panelScreenShot.get();
  ASSERT_NE(preview, nullptr);
  const Cover covers[] = {
      {"the house advert", [&advertUp](bool on) { advertUp = on; }},
      {"the brick colour panel", panel(&GameManager::PanelColor)},
      {"the ground colour panel", panel(&GameManager::PanelColorGround)},
      {"the sky colour panel", panel(&GameManager::PanelColorSky)},
      {"the screenshot preview", [preview](bool on) { preview->setActive(on); }},
      {"the pause panel", panel(&GameManager::PanelPause)},
      {"the save panel", panel(&GameManager::PanelSaveMenu)},
  };
  ASSERT_NE(spawn(8), nullptr);
  advance(2.5f);
  for (const Cover& c : covers) {
    Object* brick = selected();
    ASSERT_NE(brick, nullptr) << c.what;
    const Vec3 at = brick->position();
    const std::size_t count = bricks().size();
    c.show(true);
    for (const char* key : {"up", "d", "q", "space", "2"})
      ASSERT_EQ(run(std::string("key ") + key), kOk);
    advance(1.2f);  // a turn, had one started, has ended
    EXPECT_EQ(selected(), brick) << c.what;
    EXPECT_LT(glm::distance(brick->position(), at), 0.05f) << c.what;
    EXPECT_NEAR(brick->euler().y, 0, 1e-3f) << c.what;
    EXPECT_EQ(bricks().size(), count) << c.what;
    c.show(false);
    ASSERT_EQ(run("key up"), kOk);
    EXPECT_GT(glm::distance(brick->position(), at), 0.5f) << c.what << ": the key acts again";
    ASSERT_EQ(run("key down"), kOk);
    advance(0.5f);
  }
}

}  // namespace
}  // namespace tess
