// The menu's consent gate, the age picker, the hidden reset and the scene flow, driven
// through the menu's own controls over a real store.
#include <algorithm>

#include "content/deployment.h"
#include "content/scenes/loading_picture.h"
#include "engine/ui.h"
#include "game/shell/menu_script.h"
#include "game/shell/start_game.h"
#include "shell_fixture.h"

namespace tess {
namespace {

using Menu = ShellApp;

// Each case launches twice: the first launch only opens the store so that it can be emptied and
// set, and the second starts the menu over what was left there. Only the integer 1 keeps the panel
// away, so a check for "not zero" would fail on 2 and -1.
TEST_F(Menu, OnlyAStoredOneCountsAsAgreed) {
  struct Case {
    const char* stored;  // nullptr: no key at all
    bool shown;
  };
  const Case cases[] = {{nullptr, true}, {"0", true}, {"2", true}, {"-1", true}, {"1", false}};
  for (const Case& c : cases) {
    launch();
    ASSERT_TRUE(store().clear());
    if (c.stored) {
      // The case holds text so that a null can stand for a missing key; what reaches the store is
      // the integer.
      ASSERT_TRUE(store().setInt("PolicyAgreed", std::stoi(c.stored)));
    }
    launch();
    EXPECT_EQ(consentShown(), c.shown) << (c.stored ? c.stored : "missing");
  }
}

// The press writes the consent and the age, then the menu loads afresh and decides from the store
// whether to ask. No picker button is pressed, so the 18 stored is simply the age the label
// showed.
TEST_F(Menu, AgreeingStoresConsentAndTheShownAgeAndTheGateStaysOpenAcrossReloadsAndRestarts) {
  launch();
  ASSERT_TRUE(consentShown());
  EXPECT_EQ(ageLabel(), "18");
  // By id: a new object may well take the freed one's address.
  const std::uint64_t menuBefore = rt->find("MenuScript")->id();
  press("btnAgree");
  frames(1);  // the menu reloads at the end of the frame
  EXPECT_EQ(rt->sceneName(), "LoginScene");
  ASSERT_NE(rt->find("MenuScript"), nullptr);
  EXPECT_NE(rt->find("MenuScript")->id(), menuBefore);
  EXPECT_EQ(store().getInt("PolicyAgreed"), 1);
  EXPECT_EQ(store().getInt("Age"), 18);
  EXPECT_FALSE(consentShown());

  // A reload within the running app comes first, then a whole restart over the same database file.
  // The answer must hold in both, so it cannot live in the menu object alone.
  rt->loadSceneNow("LoginScene");
  frames(1);
  EXPECT_FALSE(consentShown());
  launch();
  EXPECT_FALSE(consentShown());
  EXPECT_EQ(store().getInt("Age"), 18);
}

TEST_F(Menu, TheStoredAgeIsTheLabelsNumberOrThePickersWhenTheLabelIsNoNumber) {
  struct Case {
    int ups, downs;
    const char* label;  // written over the label after the presses; nullptr: left alone
    int stored;
  };
  // The picker starts at 18: three ups give 21 and five downs give 13. A label of 42 wins over the
  // picker's 18, while "twenty" is no number, so the picker's 18 + 2 = 20 is stored, and an empty
  // label falls back to 18.
  const Case cases[] = {
      {3, 0, nullptr, 21},  {0, 5, nullptr, 13}, {0, 0, "42", 42},
      {2, 0, "twenty", 20}, {0, 0, "", 18},
  };
  for (const Case& c : cases) {
    launch();
    // The store outlives a launch, so without this the consent of the case before would still be
    // there and the panel would not come up.
    ASSERT_TRUE(store().clear());
    launch();
    for (int i = 0; i < c.ups; ++i) press("btnAgeUp");
    for (int i = 0; i < c.downs; ++i) press("btnAgeDown");
    // This changes the text only. The picker keeps its own number, which is why "twenty" after two
    // ups can still store 20.
    if (c.label) rt->find("txtage")->get<Text>()->text = c.label;
    press("btnAgree");
    frames(1);
    EXPECT_EQ(store().getInt("PolicyAgreed"), 1)
        << c.ups << "/" << c.downs << "/" << (c.label ? c.label : "");
    EXPECT_EQ(store().getInt("Age"), c.stored)
        << c.ups << "/" << c.downs << "/" << (c.label ? c.label : "");
    EXPECT_FALSE(consentShown());
  }
}

// All steps run on one menu and each starts from the age the last one left, so their order
// matters.
TEST_F(Menu, TheAgePickerStaysWithinOneAndNinetyNine) {
  launch();
  struct Step {
    const char* button;
    int times;
    const char* label;
  };
  // From 18, 81 ups reach exactly 99 and three more change nothing. One down gives 98, which shows
  // that the presses at the bound were not saved up; 97 more reach 1, four more stay there, and
  // one up gives 2.
  const Step steps[] = {
      {"btnAgeUp", 81, "99"},  {"btnAgeUp", 3, "99"},  {"btnAgeDown", 1, "98"},
      {"btnAgeDown", 97, "1"}, {"btnAgeDown", 4, "1"}, {"btnAgeUp", 1, "2"},
  };
  for (const Step& s : steps) {
    for (int i = 0; i < s.times; ++i) press(s.button);
    EXPECT_EQ(ageLabel(), s.label) << s.button << " x" << s.times;
  }
  // At a bound a press leaves even a label written by someone else alone.
  for (int i = 0; i < 2; ++i) press("btnAgeDown");
  // The steps ended at 2, so the first of the two presses above reached 1 and the second was
  // already at the bound. The next press has no new age to show and must not rewrite the text.
  rt->find("txtage")->get<Text>()->text = "x";
  press("btnAgeDown");
  EXPECT_EQ(ageLabel(), "x");
}

// The presses count up within one loaded menu; the sixth clears the whole store, writes one log
// line and starts the count again.
TEST_F(Menu, TheSixthPressOfTheVersionLabelErasesEveryStoredSettingAndSaysSo) {
  launch();
  press("btnAgree");
  frames(1);
  // These keys are written here and not by the menu's buttons, so the test shows that the reset
  // takes everything and not just the consent and the age.
  ASSERT_TRUE(store().apply({{"Rated", 1},
                             {"restart", 1},
                             {"BuildNo", 2},
                             {"SavedScenes", std::string("Build 1_Build 2")},
                             {"Build 1", std::string("x")},
                             {"loadscene", std::string("Build 1")}}));
  // Drops the lines logged so far, so that the next takeNew returns only what the presses below
  // caused.
  rt->log().takeNew();
  // Five presses are one short of the reset: nothing is erased and the log stays silent.
  for (int i = 0; i < 5; ++i) press("txtVersion");
  EXPECT_EQ(store().getInt("PolicyAgreed"), 1);
  EXPECT_EQ(store().getText("Build 1"), "x");
  EXPECT_TRUE(rt->log().takeNew().empty());

  press("txtVersion");
  for (const char* key : {"PolicyAgreed", "Age", "Rated", "restart", "BuildNo", "SavedScenes",
                          "Build 1", "loadscene"})
    EXPECT_FALSE(store().has(key)) << key;
  EXPECT_EQ(rt->log().takeNew(), std::vector<std::string>{MenuScript::kResetLogLine});
  // Nothing reloads: the gate returns only with the next start of the menu.
  frames(2);
  EXPECT_FALSE(consentShown());

  // The seventh press starts a new count.
  ASSERT_TRUE(store().setInt("Rated", 1));
  for (int i = 0; i < 5; ++i) press("txtVersion");
  EXPECT_EQ(store().getInt("Rated"), 1);
  press("txtVersion");
  EXPECT_FALSE(store().has("Rated"));

  // The reset took PolicyAgreed with the rest, so a restart finds no consent and asks again.
  launch();
  EXPECT_TRUE(consentShown());
}

// Four presses on each side of the reload make eight, more than the six a reset takes, but neither
// loaded menu sees more than four. Rated stands in the store as the mark that nothing was erased.
TEST_F(Menu, TheResetCountStartsAgainWhenTheMenuLoads) {
  launch();
  ASSERT_TRUE(store().setInt("Rated", 1));
  for (int i = 0; i < 4; ++i) press("txtVersion");
  rt->loadSceneNow("LoginScene");
  frames(1);
  for (int i = 0; i < 4; ++i) press("txtVersion");
  EXPECT_EQ(store().getInt("Rated"), 1);
  EXPECT_FALSE(rt->log().contains(MenuScript::kResetLogLine));
}

// The wait is measured in runtime time at three frame lengths, so a screen that counted frames
// instead of seconds would fail.
TEST_F(Menu, StartShowsTheLoadingScreenForOneSecondThenTheBuildScene) {
  for (float dt : {1.f / 60.f, 1.f / 30.f, 0.1f}) {
    launch();
    // The store is kept between launches, so the panel shows on the first pass only; the later
    // ones go straight to Play.
    if (consentShown()) {
      press("btnAgree");
      frames(1);
    }
    press("btnStart");
    ASSERT_EQ(rt->sceneName(), "SceneLoading") << dt;
    // The loop below gives up after three seconds of runtime time, so a loading screen that never
    // ends fails the checks instead of hanging the test.
    double shownAt = rt->time();
    while (rt->sceneName() == "SceneLoading" && rt->time() - shownAt < 3) rt->frame(dt);
    EXPECT_EQ(rt->sceneName(), "MainScene") << dt;
    // Up for a second, and not a frame more than it takes to notice.
    EXPECT_GE(rt->time() - shownAt, 1.0 - 1e-6) << dt;
    // Two frames of slack are allowed: at a frame of 0.1 s the scene must change between 1.0 and
    // 1.2 s.
    EXPECT_LE(rt->time() - shownAt, 1.0 + 2 * dt + 1e-6) << dt;
  }
}

TEST_F(Menu, TheLoadingBarFillsOverThatSecond) {
  launch("SceneLoading");
  Object* fill = rt->find("barFill");
  ASSERT_NE(fill, nullptr);
  float full = rt->find("LoadingBar")->get<UIRect>()->size.x;
  // Starts below zero so that a first width of 0 passes the check that the bar never shrinks.
  float last = -1;
  // With the frame launch has already run, this makes 51 frames, or 0.85 s. That stays short of
  // the second at which the scene changes, so fill still points at a live object.
  for (int i = 0; i < 50; ++i) {
    frames(1);
    float w = fill->get<UIRect>()->size.x;
    EXPECT_GE(w, last);
    last = w;
  }
  // The tolerance of 2 % of the full width is a little more than one frame's growth, which is 1/60
  // or about 1.7 %.
  EXPECT_NEAR(last, full * float(rt->sceneTime()), full * 0.02f);
}

// The picture shown while a big build is made is the loading screen itself, its bar as far
// as it is told and no farther than full.
TEST_F(Menu, TheLoadingPictureIsTheLoadingScreenWithItsBarAtTheProgressGiven) {
  launch("SceneLoading");
  LoadingPicture picture(LoadingPicture::brickIconIn(rt->meshes()));
  auto* bar = rt->find("LoadingBar")->get<LoadingBar>();
  const float full = rt->find("LoadingBar")->get<UIRect>()->size.x;
  // The last value is past the end on purpose: 1.5 must draw the same full bar as 1.
  for (float done : {0.f, 0.25f, 1.f, 1.5f}) {
    SCOPED_TRACE(done);
    // The view is taken right after this with no frame in between, so the bar's own growth over
    // time cannot move it away from the value given.
    bar->show(done);
    const FrameView want = rt->frameView();
    const FrameView got = picture.at(done, rt->screenWidth(), rt->screenHeight());
    EXPECT_TRUE(got.sky.near(want.sky, 0));
    EXPECT_FALSE(got.hasCamera);
    ASSERT_EQ(got.ui.size(), want.ui.size());
    // The draws are compared in order, one by one. The size check above must stop the test on a
    // mismatch, or the index would run past the shorter list.
    for (std::size_t i = 0; i < want.ui.size(); ++i) {
      const UIDraw &g = got.ui[i], &w = want.ui[i];
      EXPECT_EQ(g.kind, w.kind) << i;
      EXPECT_EQ(g.text, w.text) << i;
      EXPECT_EQ(g.icon, w.icon) << i;
      EXPECT_TRUE(g.color.near(w.color, 0)) << i;
      EXPECT_FLOAT_EQ(g.rect.x, w.rect.x) << i;
      EXPECT_FLOAT_EQ(g.rect.y, w.rect.y) << i;
      EXPECT_FLOAT_EQ(g.rect.w, w.rect.w) << i;
      EXPECT_FLOAT_EQ(g.rect.h, w.rect.h) << i;
    }
    EXPECT_FLOAT_EQ(rt->find("barFill")->get<UIRect>()->size.x, full * std::min(done, 1.f));
  }
}

TEST_F(Menu, ThePrivacyLinkOpensTheDeploymentsWebPageOnly) {
  launch();
  press("btnPrivacy");
  ASSERT_EQ(links->opened.size(), 1u);
  EXPECT_EQ(links->opened[0], deployment::kPrivacyUrl);
  // The scheme is checked apart from the constant: if kPrivacyUrl itself were no web address, the
  // comparison above would still pass.
  EXPECT_TRUE(links->opened[0].starts_with("https://") || links->opened[0].starts_with("http://"));
  EXPECT_EQ(rt->sceneName(), "LoginScene");
}

TEST_F(Menu, QuitEndsTheApp) {
  launch();
  press("btnAgree");
  frames(1);
  // Checked just before the press, so the request to quit can only come from the button and not
  // from agreeing.
  EXPECT_FALSE(rt->quitRequested());
  press("btnExit");
  EXPECT_TRUE(rt->quitRequested());
}

TEST_F(Menu, BehindTheConsentPanelNothingTakesAPress) {
  launch();
  ASSERT_TRUE(consentShown());
  // The press goes in as pointer input at a point 4 units inside the button's corner, down in one
  // frame and up in a later one. Had it reached the button, the scene would now be SceneLoading.
  Rect start = rt->screenRect(*rt->find("btnStart"));
  rt->input().queuePointer(0, {start.x + 4, start.y + 4}, true);
  frames(1);
  rt->input().queuePointer(0, {start.x + 4, start.y + 4}, false);
  frames(2);
  EXPECT_EQ(rt->sceneName(), "LoginScene");
}

// A store that reads but refuses every write, as a full disk or a read-only file does.
class RefusingStore : public Settings {
 public:
  // Takes over the inner store, so whatever it must hold has to be written before it is wrapped.
  explicit RefusingStore(std::unique_ptr<Settings> inner) : inner_(std::move(inner)) {}
  int getInt(const std::string& k) const override { return inner_->getInt(k); }
  std::string getText(const std::string& k) const override { return inner_->getText(k); }
  bool has(const std::string& k) const override { return inner_->has(k); }
  // Every write reports failure and never reaches the inner store, while the reads above pass
  // through, so a test can still see the old contents.
  bool setInt(const std::string&, int) override { return false; }
  bool setText(const std::string&, const std::string&) override { return false; }
  bool remove(const std::string&) override { return false; }
  bool clear() override { return false; }
  bool apply(const std::vector<SettingsWrite>&) override { return false; }

 private:
  std::unique_ptr<Settings> inner_;
};

// Builds its own Runtime because the fixture's launch always opens the SQLite store.
TEST(MenuOverARefusingStore, NeitherConsentNorTheResetIsReportedDoneWhenTheStoreRefusedIt) {
  auto inner = openMemorySettings();
  ASSERT_TRUE(inner->setText("Build 1", "kept"));
  RuntimeConfig config;
  config.settings = std::make_unique<RefusingStore>(std::move(inner));
  Runtime rt(std::move(config));
  registerContent(rt);
  rt.loadSceneNow("LoginScene");
  Automation au(rt, 1.f / 60.f);
  rt.frame(1.f / 60.f);

  // The press itself succeeds even though the write behind it is refused; the failure shows only
  // in the log.
  ASSERT_EQ(au.execute("press btnAgree"), "{\"ok\":true}");
  rt.frame(1.f / 60.f);
  EXPECT_TRUE(rt.log().contains(MenuScript::kConsentFailedLogLine));
  // Nothing was stored, so the reloaded menu still asks.
  EXPECT_NE(rt.find("panelPolicy"), nullptr);

  // Calls the script's method directly, as many times as the count needs, while the consent panel
  // is still up.
  for (int i = 0; i < MenuScript::kResetPresses; ++i)
    ASSERT_EQ(au.execute("call MenuScript.ResetStoredSettings"), "{\"ok\":true}");
  EXPECT_TRUE(rt.log().contains(MenuScript::kResetFailedLogLine));
  EXPECT_FALSE(rt.log().contains(MenuScript::kResetLogLine));
  // The refused clear must leave the old value readable.
  EXPECT_EQ(rt.settings().getText("Build 1"), "kept");
}

}  // namespace
}  // namespace tess
