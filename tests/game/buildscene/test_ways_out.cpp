// Every panel and dialog of the build scene has a way out: its own close control, a tap
// outside it on the bare view (or its dimmed screen), and the back key, which closes the one
// on top before it would open the pause panel. Only the catalogue and the quit question keep
// the back key out, as they always did.
#include <functional>
#include <string>

#include "build_fixture.h"
#include "engine/ui.h"
#include "game/bricks/tap_shield.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_rules.h"
#include "game/engagement/screenshot_script.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";
using panels::Panel;

class WaysOut : public BuildScene {
 protected:
  void run_(const std::string& line) { ASSERT_EQ(run(line), kOk) << line; }
  bool open(Panel p) { return panels::isOpen(gm(), p); }
  // A point that meets nothing but the bare view (or the panel's own dimmed screen), outside
  // what a tap must miss.
  bool pointOutside(Panel p, Vec2* out) {
    Object* panel = panels::object(gm(), p);
    const Object* card = panel;
    for (const Object* c : panel->children())
      if (c->name() == panel->name() + "Card") card = c;
    const Rect inside = rt.screenRect(*card);
    for (float y = 10; y < float(rt.screenHeight()); y += 20) {
      for (float x = 10; x < float(rt.screenWidth()); x += 20) {
        if (inside.contains({x, y})) continue;
        bool bare = true;
        for (const Object* hit : rt.uiRaycast({x, y})) {
          bool mine = false;
          // The panel's own dim, or the camera view's surface under the whole UI.
          for (const Object* o = hit; o; o = o->parent()) {
            const TapShield* shield = o->get<TapShield>();
            mine = mine || o == panel || (shield && shield->underEverything);
          }
          bare = bare && mine && !hit->get<Button>();
        }
        if (bare) {
          *out = {x, y};
          return true;
        }
      }
    }
    return false;
  }
  void tapAt(Vec2 p) {
    const std::string at = std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
    run_("pointer " + at + " down");
    run_("pointer " + at + " up");
  }
};

TEST_F(WaysOut, EveryPanelClosesByItsControlByATapOutsideAndByTheBackKey) {
  run_("call GameManager.CreateBricks 8");
  advance(2.5f);
  run_("press btnSaveMenu");
  run_("press buttonSave");
  run_("press ButtonCloseSaveMenu");
  struct Row {
    const char* what;
    Panel panel;
    std::vector<std::string> openLines;
    const char* closeControl;
    bool backKeyCloses;
  };
  const std::vector<Row> rows = {
      {"pause", Panel::Pause, {"press btnPause"}, "ButtonResume", true},
      {"restart question",
       Panel::Restart,
       {"call GameManager.ShowRestartMenu"},
       "ButtonRestartNo",
       true},
      {"quit question", Panel::Exit, {"call GameManager.ShowExitPanel"}, "ButtonExitNo", false},
      {"catalogue", Panel::Bricks, {"press btnBricks"}, "PanelBricksClose", false},
      {"brick colour", Panel::Color, {"press ButtonTabBricks"}, "PanelColorClose", true},
      {"ground colour",
       Panel::ColorGround,
       {"press ButtonTabGround"},
       "PanelColorGroundClose",
       true},
      {"sky colour", Panel::ColorSky, {"press ButtonTabSky"}, "PanelColorSkyClose", true},
      {"save panel", Panel::SaveMenu, {"press btnSaveMenu"}, "ButtonCloseSaveMenu", true},
      {"delete question",
       Panel::Delete,
       {"press btnSaveMenu", "press ButtonSceneDelete"},
       "ButtonDeleteNo",
       true},
      {"rating", Panel::RateUs, {"call GameManager.ShowRateUsPanel"}, "ButtonRateLater", true},
      {"key list", Panel::KeyList, {"key f1"}, "PanelHelpClose", true},
      {"preview",
       Panel::Preview,
       {"press btnCameraView", "press imgTakeShot", "advance 1.5"},
       "ButtonCloseShot",
       true},
  };
  enum class Way { Control, TapOutside, BackKey };
  for (const Row& r : rows) {
    for (Way way : {Way::Control, Way::TapOutside, Way::BackKey}) {
      const std::string how = std::string(r.what) + (way == Way::Control ? ", its close control"
                                                     : way == Way::TapOutside ? ", a tap outside"
                                                                              : ", the back key");
      for (const std::string& line : r.openLines) run_(line);
      ASSERT_TRUE(open(r.panel)) << how;
      switch (way) {
        case Way::Control:
          run_(std::string("press ") + r.closeControl);
          break;
        case Way::TapOutside: {
          Vec2 p;
          ASSERT_TRUE(pointOutside(r.panel, &p)) << how;
          tapAt(p);
          break;
        }
        case Way::BackKey:
          run_("key back");
          break;
      }
      const bool closes = way != Way::BackKey || r.backKeyCloses;
      EXPECT_EQ(open(r.panel), !closes) << how;
      if (way == Way::BackKey && r.panel != Panel::Pause) {
        EXPECT_EQ(open(Panel::Pause), !r.backKeyCloses)
            << how << ": pauses only when nothing closed";
      }
      // Back to the bare build view for the next way.
      for (Panel p : {Panel::Pause, Panel::Exit, Panel::Delete, Panel::SaveMenu, Panel::Preview})
        if (open(p)) panels::close(gm(), p);
      if (open(Panel::Bricks)) gm().ClosePanelBricks();
      if (find("btnBack")) run_("press btnBack");
      advance(2.5f);  // the pause panel's advert, when it opened one, has come
    }
  }
}

// The dialog on top goes first: the question over the save panel, then the panel itself, and
// only then the pause panel opens.
TEST_F(WaysOut, TheBackKeyClosesWhatIsOnTopFirst) {
  run_("press btnSaveMenu");
  run_("press buttonSave");
  run_("press ButtonSceneDelete");
  run_("key f1");
  ASSERT_TRUE(open(Panel::Delete) && open(Panel::SaveMenu) && open(Panel::KeyList));
  const std::vector<Panel> order = {Panel::KeyList, Panel::Delete, Panel::SaveMenu};
  for (std::size_t i = 0; i < order.size(); ++i) {
    run_("key back");
    for (std::size_t j = 0; j < order.size(); ++j)
      EXPECT_EQ(open(order[j]), j > i) << i << " " << j;
    EXPECT_FALSE(open(Panel::Pause));
  }
  run_("key back");
  EXPECT_TRUE(open(Panel::Pause));
}

// A tap on a control outside an open panel does what the control does and nothing more; a
// tap on another panel's pad closes nothing.
TEST_F(WaysOut, ATapOnAControlOrAnotherPanelIsNoTapOutside) {
  run_("press ButtonTabBricks");
  ASSERT_TRUE(open(Panel::Color));
  run_("press ButtonColors");  // the Paint button toggles the panel, as before
  EXPECT_FALSE(open(Panel::Color));
  run_("press btnBricks");
  const Rect pad = rt.screenRect(*find("PanelArrows"));
  tapAt({pad.x + 4, pad.y + pad.h / 2});
  EXPECT_TRUE(open(Panel::Bricks));
}

}  // namespace
}  // namespace tess
