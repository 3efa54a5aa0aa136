// The build scene's panels and its ways out: the back key, pause with its advert, the
// restart and exit confirmations, the colour and tab panels, the main menu and quitting,
// driven through the real scene's buttons, keys and operations.
#include <string>
#include <vector>

#include "build_fixture.h"
#include "engine/ui.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/ads_manager.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";

class Panels : public BuildScene {
 protected:
  void beforeLoad() override {
    // The main menu is another scene's work; a stand-in of that name is enough here.
    rt.registerScene("LoginScene", [](Runtime& r) { r.create("LoginStandIn"); });
  }
  AdsManager& ads() { return *rt.findComponent<AdsManager>(); }
  static bool open(const Handle& panel) { return panel && panel->activeSelf(); }
  static void setOpen(const Handle& panel, bool on) { panel->setActive(on); }
  void press(const std::string& name) { ASSERT_EQ(run("press " + name), kOk) << name; }
  void back() { ASSERT_EQ(run("key back"), kOk); }

  // The panels by field, so a table can name them.
  struct Named {
    const char* name;
    Handle GameManager::*field;
  };
  static constexpr Named kAll[] = {
      {"PanelPause", &GameManager::PanelPause},
      {"PanelRestart", &GameManager::PanelRestart},
      {"PanelExit", &GameManager::PanelExit},
      {"PanelBricks", &GameManager::PanelBricks},
      {"PanelColor", &GameManager::PanelColor},
      {"PanelColorGround", &GameManager::PanelColorGround},
      {"PanelColorSky", &GameManager::PanelColorSky},
      {"panelBrick", &GameManager::panelBrick},
      {"panelGround", &GameManager::panelGround},
      {"panelSky", &GameManager::panelSky},
  };
  // The names of the open panels, in the order of kAll.
  std::string openPanels() {
    std::string out;
    for (const Named& n : kAll)
      if (open(gm().*n.field)) out += std::string(out.empty() ? "" : " ") + n.name;
    return out;
  }
  void openOnly(const std::vector<std::string>& names) {
    for (const Named& n : kAll) {
      bool on = false;
      for (const std::string& s : names) on = on || s == n.name;
      setOpen(gm().*n.field, on);
    }
  }
};

TEST_F(Panels, EveryPanelIsInTheSceneClosedAtStartExceptTheFirstTab) {
  for (const Named& n : kAll) ASSERT_TRUE(gm().*n.field) << n.name;
  EXPECT_EQ(openPanels(), "panelBrick");
  EXPECT_EQ(gm().PanelColorGround->tag(), "panelcolorsground");
  EXPECT_EQ(gm().PanelColorSky->tag(), "panelcolorssky");
}

TEST_F(Panels, BackKeyClosesRestartThenTheColourPanelsInOrderThenTogglesPause) {
  // The panels the back key never closes stay open throughout.
  const std::string kept = "PanelExit PanelBricks";
  openOnly({"PanelRestart", "PanelColor", "PanelColorGround", "PanelColorSky", "PanelExit",
            "PanelBricks", "panelGround"});
  const std::vector<std::string> afterEachPress = {
      "PanelExit PanelBricks PanelColor PanelColorGround PanelColorSky panelGround",
      "PanelExit PanelBricks PanelColorGround PanelColorSky panelGround",
      "PanelExit PanelBricks PanelColorSky panelGround",
      "PanelExit PanelBricks panelGround",
      "PanelPause PanelExit PanelBricks panelGround",
      "PanelExit PanelBricks panelGround",
      "PanelPause PanelExit PanelBricks panelGround",
  };
  for (std::size_t i = 0; i < afterEachPress.size(); ++i) {
    back();
    frames(3);  // a key counts once, in the frame it went down
    EXPECT_EQ(openPanels(), afterEachPress[i]) << "after press " << i + 1;
    EXPECT_EQ(rt.sceneName(), "MainScene");
  }
}

TEST_F(Panels, PauseAdvertComesTwoSecondsAfterOpeningAndClosingDoesNotCancelIt) {
  back();  // opens the pause panel
  ASSERT_TRUE(open(gm().PanelPause));
  advance(1);
  back();  // closes it again
  ASSERT_FALSE(open(gm().PanelPause));
  advance(0.9f);
  EXPECT_EQ(ads().interstitialRequests, 0);
  advance(0.2f);
  EXPECT_EQ(ads().interstitialRequests, 1);
  advance(5);
  EXPECT_EQ(ads().interstitialRequests, 1);  // once per opening, not repeating
}

TEST_F(Panels, OpeningPauseClosesTheRestartConfirmationElseTheBrickColours) {
  struct Case {
    std::vector<std::string> before;
    std::string after;
  };
  const Case cases[] = {
      {{"PanelRestart", "PanelColor"}, "PanelPause PanelColor"},
      {{"PanelColor"}, "PanelPause"},
      {{"PanelColorGround", "PanelColorSky"}, "PanelPause PanelColorGround PanelColorSky"},
      {{"PanelBricks", "PanelExit"}, "PanelPause PanelExit PanelBricks"},
  };
  for (const Case& c : cases) {
    openOnly(c.before);
    gm().ShowPauseMenu();  // the confirmations cover the pause button
    EXPECT_EQ(openPanels(), c.after) << c.after;
  }
}

TEST_F(Panels, RestartConfirmationReplacesPauseAndToggles) {
  openOnly({"PanelPause", "PanelColor"});
  gm().ShowRestartMenu();
  EXPECT_EQ(openPanels(), "PanelRestart");
  gm().ShowRestartMenu();
  EXPECT_EQ(openPanels(), "");
}

TEST_F(Panels, ColourAndTabPanelsShowOneOfThreeAndNeverToggle) {
  using G = GameManager;
  struct Case {
    void (G::*op)();
    std::string shownAlone;  // what is open of the group afterwards
  };
  const Case colours[] = {{&G::PanelColorsShow, "PanelColor"},
                          {&G::PanelGroundShow, "PanelColorGround"},
                          {&G::PanelSkyShow, "PanelColorSky"}};
  const Case tabs[] = {{&G::ShowBrickPanel, "panelBrick"},
                       {&G::ShowGroundPanel, "panelGround"},
                       {&G::ShowSkyPanel, "panelSky"}};
  for (const Case& c : colours) {
    openOnly({"PanelColor", "PanelColorGround", "PanelColorSky", "panelSky"});
    (gm().*c.op)();
    EXPECT_EQ(openPanels(), c.shownAlone + " panelSky");
    (gm().*c.op)();  // again: still shown
    EXPECT_EQ(openPanels(), c.shownAlone + " panelSky");
  }
  for (const Case& c : tabs) {
    openOnly({"panelBrick", "panelGround", "panelSky", "PanelColorSky"});
    (gm().*c.op)();
    (gm().*c.op)();
    EXPECT_EQ(openPanels(), "PanelColorSky " + c.shownAlone);
  }
}

// The player's way through the screens: each button does what it says.
TEST_F(Panels, ButtonsReachRestartMenuAndExitWithTheirConfirmations) {
  struct Step {
    std::string button;
    std::string open;  // the panels open afterwards
  };
  const Step steps[] = {
      {"btnPause", "PanelPause panelBrick"},
      {"ButtonRestart", "PanelRestart panelBrick"},
      {"ButtonRestartNo", "panelBrick"},
      {"btnPause", "PanelPause panelBrick"},
      {"ButtonExit", "PanelPause PanelExit panelBrick"},
      {"ButtonExitNo", "PanelPause panelBrick"},
      {"ButtonResume", "panelBrick"},
      {"ButtonTabGround", "PanelColorGround panelGround"},
      {"ButtonTabSky", "PanelColorSky panelSky"},
      {"ButtonTabBricks", "PanelColor panelBrick"},
  };
  for (const Step& s : steps) {
    press(s.button);
    EXPECT_EQ(openPanels(), s.open) << "after " << s.button;
  }
  press("btnPause");
  press("ButtonExit");
  EXPECT_FALSE(rt.quitRequested());
  press("ButtonExitYes");
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(Panels, MainMenuLeavesTheBuildForTheLoginScene) {
  spawn(5);
  press("btnPause");
  press("ButtonMenu");
  frames(1);
  EXPECT_EQ(rt.sceneName(), "LoginScene");
  EXPECT_NE(find("LoginStandIn"), nullptr);
  EXPECT_EQ(rt.findComponent<GameManager>(), nullptr);
  EXPECT_TRUE(rt.findAllWithTag("groundprt").empty());
}

TEST_F(Panels, BackKeyInTheCameraViewShowsAPausePanelThatCanBeUsed) {
  press("btnCameraView");
  back();
  ASSERT_TRUE(gm().PanelPause->activeInHierarchy());
  Object* resume = find("ButtonResume");
  ASSERT_NE(resume, nullptr);
  Rect r = rt.screenRect(*resume);
  ASSERT_FALSE(rt.uiRaycast({r.x + r.w / 2, r.y + r.h / 2}).empty());
  EXPECT_EQ(rt.uiRaycast({r.x + r.w / 2, r.y + r.h / 2}).front(), resume);
  press("ButtonResume");
  EXPECT_FALSE(open(gm().PanelPause));
  EXPECT_NE(find("btnBack"), nullptr);  // still in the camera view
}

// A tap reaches the bricks unless exactly two UI elements lie under it (or a colour panel
// is open): every button of the panels must keep its taps off the bricks behind it.
TEST_F(Panels, EveryButtonOfEveryPanelGivesExactlyTwoUiHits) {
  const std::vector<std::vector<std::string>> states = {
      {"PanelPause"}, {"PanelRestart"}, {"PanelExit"}, {"PanelColorGround"}, {"PanelColorSky"}, {}};
  for (const auto& state : states) {
    openOnly(state);
    int buttons = 0;
    for (Object* o : rt.all()) {
      if (!o->get<Button>() || !o->get<Image>() || !rt.uiShown(*o)) continue;
      Rect r = rt.screenRect(*o);
      const auto hits = rt.uiRaycast({r.x + r.w / 2, r.y + r.h / 2});
      ASSERT_FALSE(hits.empty()) << o->name();
      if (hits.front() != o) continue;  // under a panel on top: not reachable now
      ++buttons;
      EXPECT_EQ(hits.size(), 2u) << o->name() << " with " << (state.empty() ? "none" : state[0]);
    }
    EXPECT_GE(buttons, 2);
  }
}

}  // namespace
}  // namespace tess
