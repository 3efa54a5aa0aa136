// Adverts, sharing, rating, screenshots and the reminder in the real build scene, against
// the recording platform services.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "build_fixture.h"
#include "engine/recording_services.h"
#include "engine/ui.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/ads_manager.h"
#include "game/engagement/screenshot_script.h"
#include "game/engagement/share_and_rate.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

// The accessors cast without a check, so they hold only while the runtime's services are the
// recording ones. Each recorder keeps its counts and calls across scene loads, so the numbers
// below are totals for the whole test.
class Engagement : public BuildScene {
 protected:
  RecordingAdService& ads() { return static_cast<RecordingAdService&>(*rt.services().ads); }
  RecordingIntentBridge& bridge() {
    return static_cast<RecordingIntentBridge&>(*rt.services().intents);
  }
  RecordingScreenCapture& capture() {
    return static_cast<RecordingScreenCapture&>(*rt.services().capture);
  }
  RecordingNotifications& notifications() {
    return static_cast<RecordingNotifications&>(*rt.services().notifications);
  }
  // False both for an object that is missing and for one switched off, itself or through a parent.
  bool shown(const std::string& name) {
    Object* o = find(name);
    return o && o->activeInHierarchy();
  }
  // Matches a whole line anywhere in the log so far, so a line once written stays found. To prove
  // that something was logged anew, compare the number of lines as well.
  bool logged(const std::string& line) {
    for (const auto& l : rt.log().lines())
      if (l == line) return true;
    return false;
  }
  void reloadScene() {
    rt.loadScene("MainScene");
    frames(2);
  }
};

TEST_F(Engagement, TimedInterstitialsComeAt200ThenEvery300SecondsOfTheScene) {
  struct Checkpoint {
    float at;
    int interstitials;
  };
  // Each due time is straddled by half a second: 200 lies between the first two points, 500
  // between the next two, and 800 falls before the last. An advert half a second early or late
  // therefore fails.
  const Checkpoint timeline[] = {{199.5f, 0}, {200.5f, 1}, {499.5f, 1}, {500.5f, 2}, {800.5f, 3}};
  for (const Checkpoint& c : timeline) {
    // Advances by the distance to the checkpoint rather than a fixed amount, so scene time already
    // spent during setup does not shift the timeline. From 199.5 to 200.5 this is one second.
    advance(c.at - float(rt.sceneTime()));
    EXPECT_EQ(ads().interstitials(), c.interstitials) << "at " << c.at << " s";
  }
  // Every interstitial request hides the banner first.
  EXPECT_EQ(ads().calls[0], "hideBanner");
  // Fixed indexes work because this test opens no panel, so the first interstitial makes the first
  // two calls.
  EXPECT_EQ(ads().calls[1], "showInterstitial");
}

TEST_F(Engagement, EveryOpeningOfThePausePanelRequestsAnInterstitialTwoSecondsLater) {
  ASSERT_EQ(run("press btnPause"), "{\"ok\":true}");
  advance(1);
  run("press ButtonResume");  // closing does not cancel it
  advance(0.5f);
  run("press btnPause");  // opened again within the two seconds: a second one
  EXPECT_EQ(ads().interstitials(), 0);
  // The presses came at 0 and 1.5 seconds, so the adverts are due at 2 and 3.5. This step reaches
  // 2.1 and finds the first; the next reaches 3.6 and finds the second.
  advance(0.6f);
  EXPECT_EQ(ads().interstitials(), 1);
  advance(1.5f);
  EXPECT_EQ(ads().interstitials(), 2);
}

TEST_F(Engagement, TheSixthAndTwelfthColourToggleRequestAnInterstitial) {
  std::vector<int> after;
  for (int call = 1; call <= 12; ++call) {
    ASSERT_EQ(run("press ButtonColors"), "{\"ok\":true}");
    after.push_back(ads().interstitials());
  }
  // The running total is compared after every press, because a final count of 2 would not show an
  // advert that came a press too early or too late. Positions 5 and 11 of the list are the sixth
  // and twelfth presses.
  EXPECT_EQ(after, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2}));
}

TEST_F(Engagement, TheBrickPanelShowsBannerAndBackdropAndAnInterstitialHidesOnlyTheBanner) {
  run("press btnBricks");
  EXPECT_TRUE(shown("AdBanner"));
  EXPECT_TRUE(shown("panelBannerBg"));
  EXPECT_TRUE(logged("Banner gosterildi."));

  // Asked of the manager directly, so the panel stays open and the banner can be seen to go
  // without its backdrop.
  gm().ShowAraInstantiniateAds();
  EXPECT_FALSE(shown("AdBanner"));
  EXPECT_TRUE(shown("panelBannerBg")) << "the backdrop stays until the panel closes";
  EXPECT_TRUE(logged("Interstitial ad gosterildi."));

  run("press btnBricks");  // closes
  run("press btnBricks");  // opens again: the banner is back
  EXPECT_TRUE(shown("AdBanner"));
  run("press button3");  // a spawn closes the panel with banner and backdrop
  frames(1);
  EXPECT_FALSE(shown("AdBanner"));
  EXPECT_FALSE(shown("panelBannerBg"));
  EXPECT_TRUE(logged("Banner gizlendi."));
}

TEST_F(Engagement, TheServiceReportsItsStartOnceAndAReloadKeepsTheFirstManager) {
  EXPECT_TRUE(logged("Reklam servisi baslatildi."));
  AdsManager* first = AdsManager::current();
  ASSERT_TRUE(first);
  // The component and its object are both remembered, since after the load the checks must tell
  // the survivor from the new scene's copy by address.
  Object* firstObject = &first->object();

  rt.loadScene("MainScene");
  frames(1);  // the new scene's copy destroys itself; the build scene looks up the survivor
  EXPECT_EQ(AdsManager::current(), first);
  EXPECT_EQ(rt.findAllWithTag("AdsManager").size(), 1u);
  // The game manager belongs to the new scene, so this shows that it found the surviving component
  // and not the copy that is going away.
  EXPECT_EQ(gm().ads(), firstObject->get<AdsManager>());
  frames(1);
  EXPECT_EQ(rt.findAllWithTag("AdsManager").size(), 1u);

  // The survivor still hears the service's events.
  const auto before = rt.log().lines().size();
  // The line count taken just before must grow, which shows that the event arrived after the
  // reload and not from something logged earlier.
  gm().ShowAraInstantiniateAds();
  EXPECT_GT(rt.log().lines().size(), before);
  EXPECT_TRUE(logged("Interstitial ad gosterildi."));
}

class RestartedScene : public Engagement {
 protected:
  // The flag has to be in the settings before the scene loads, because it is the scene's start
  // that acts on it.
  void beforeLoad() override { rt.settings().setInt("restart", 1); }
};

TEST_F(RestartedScene, AStartAfterARestartShowsAnInterstitialAndClearsTheFlag) {
  EXPECT_EQ(ads().interstitials(), 1);
  EXPECT_EQ(rt.settings().getInt("restart"), 0);
  // The total stays at 1 only if the first start cleared the flag; a flag left at 1 would bring a
  // second advert here.
  reloadScene();
  EXPECT_EQ(ads().interstitials(), 1) << "the next start has no restart advert";
}

TEST_F(Engagement, TheTextShareBuildsTheSendIntentAndOpensTheChooser) {
  ASSERT_EQ(run("call ShareAndRate.OnAndroidTextSharingClick"), "{\"ok\":true}");
  // The share runs as a routine, so it needs frames to reach the chooser.
  frames(2);
  ASSERT_EQ(bridge().startedActivities, 1);
  const auto& c = bridge().lastChooser;
  EXPECT_EQ(c.at("action"), "android.intent.action.SEND");
  EXPECT_EQ(c.at("type"), "text/plain");
  EXPECT_EQ(c.at("android.intent.extra.SUBJECT"), "I am playing Tessellon!");
  // Searching backwards from position 0 is a test for the prefix: it gives 0 only when the text
  // begins with the scheme. The rest of the link is left free to change.
  EXPECT_EQ(c.at("android.intent.extra.TEXT").rfind("https://", 0), 0u);
  EXPECT_EQ(c.at("title"), "Share Via");
  EXPECT_EQ(bridge().calls.front(), "class android.content.Intent");
}

TEST_F(Engagement, AShareThatCannotStartLogsOnceAndAMissingPlatformLogsNothing) {
  bridge().failStartActivity = true;
  run("call ShareAndRate.OnAndroidTextSharingClick");
  frames(2);
  EXPECT_TRUE(logged("Error Share and Rate"));

  // Counted after the first failure has logged, so the second share must add no line at all.
  const auto lines = rt.log().lines().size();
  bridge().failStartActivity = false;
  bridge().missing = {"android.content.Intent"};
  run("call ShareAndRate.OnAndroidTextSharingClick");
  frames(2);
  EXPECT_EQ(rt.log().lines().size(), lines);
  // Covers both shares: a start that fails is not counted as started, and with the class missing
  // none is tried.
  EXPECT_EQ(bridge().startedActivities, 0);
}

TEST_F(Engagement, TheScoreShareNamesTheScoreInItsSubject) {
  struct Case {
    std::string score, subject;
  };
  // The empty score is not special: it leaves two spaces between the colon and the dash.
  for (const Case& c : {Case{"120", "My Score: 120 - Tessellon on Android"},
                        Case{"", "My Score:  - Tessellon on Android"}}) {
    ShareAndRate* share = rt.findComponent<ShareAndRate>();
    ASSERT_TRUE(share);
    share->startRoutine(share->ShareAndroidScore(c.score));
    frames(2);
    // Both rounds read the same last chooser. The subjects differ, so the second passes only if
    // its own share replaced the first one's data.
    EXPECT_EQ(bridge().lastChooser["android.intent.extra.SUBJECT"], c.subject);
  }
}

TEST_F(Engagement, RatingUnlocksKind34NowAndAfterAReload) {
  run("press btnBricks");
  for (int i = 0; i < 12; ++i) run("press ButtonScrollDown");  // the gift sits low in the list
  EXPECT_TRUE(shown("ButtonGift"));
  EXPECT_FALSE(shown("Button34"));
  ASSERT_EQ(run("press ButtonGift"), "{\"ok\":true}");
  EXPECT_TRUE(shown("PanelRateUs"));
  run("press ButtonRateLater");
  EXPECT_FALSE(shown("PanelRateUs"));
  EXPECT_EQ(rt.settings().getInt("Rated"), 0) << "closing grants nothing";

  // Putting the rating off must leave the gift in place, or this second press would fail.
  ASSERT_EQ(run("press ButtonGift"), "{\"ok\":true}");
  run("press ButtonRate");
  EXPECT_EQ(rt.settings().getInt("Rated"), 1);
  EXPECT_FALSE(shown("PanelRateUs"));
  EXPECT_TRUE(shown("Button34"));
  EXPECT_FALSE(shown("ButtonGift"));
  auto& links = static_cast<RecordingLinkOpener&>(*rt.services().links);
  // One link over the whole test: rating opened it, while choosing later opened none.
  ASSERT_EQ(links.opened.size(), 1u);

  // The new scene builds its buttons afresh, so the unlocked kind can only come from the stored
  // setting.
  reloadScene();
  run("press btnBricks");
  EXPECT_TRUE(shown("Button34"));
  EXPECT_FALSE(shown("ButtonGift"));
}

class Screenshots : public Engagement {
 protected:
  void beforeLoad() override {
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's picture.
    dir = fs::temp_directory_path() / ("tess_shots_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    rt.services().dataDir = dir.string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // A missing file reads as an empty string. The recorder writes a numbered text line in place of
  // an image, so the number tells which capture the file holds.
  std::string fileText() {
    std::ifstream in(dir / "Screenshot.png");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A failed assertion here ends only this helper, not the test that called it.
  void takeFromCameraView() {
    run("press btnCameraView");
    ASSERT_TRUE(shown("imgTakeShot"));
    ASSERT_EQ(run("press imgTakeShot"), "{\"ok\":true}");
  }
  fs::path dir;
};

TEST_F(Screenshots, ACaptureShowsTheFooterUntilThePreviewArrivesASecondLater) {
  takeFromCameraView();
  EXPECT_TRUE(shown("panelFooter"));
  EXPECT_FALSE(shown("btnBack"));
  EXPECT_EQ(fileText(), "capture 1\n") << "written at the end of the frame of the press";
  advance(0.9f);
  EXPECT_TRUE(shown("panelFooter"));
  EXPECT_FALSE(shown("panelScreenShot"));
  // Together with the 0.9 seconds before it this makes 1.1, just past the second after which the
  // preview is due.
  advance(0.2f);
  EXPECT_TRUE(shown("panelScreenShot"));
  EXPECT_TRUE(shown("pictureHolder"));
  EXPECT_TRUE(find("pictureHolder")->get<Image>()->picture);
  EXPECT_FALSE(shown("panelFooter"));
  EXPECT_TRUE(shown("btnBack"));

  run("press ButtonCancelShot");
  EXPECT_FALSE(shown("pictureHolder"));
  EXPECT_TRUE(shown("panelScreenShot")) << "hiding the picture leaves the panel";
  run("press ButtonCloseShot");
  EXPECT_FALSE(shown("panelScreenShot"));

  // A second capture replaces the file; sharing hands over its path.
  run("press imgTakeShot");
  frames(1);
  EXPECT_EQ(fileText(), "capture 2\n");
  // Waits past the one-second delay again, since the share button belongs to the preview.
  advance(1.2f);
  run("press ButtonShareShot");
  auto& share = static_cast<RecordingShareSheet&>(*rt.services().share);
  ASSERT_EQ(share.sharedFiles.size(), 1u);
  EXPECT_EQ(share.sharedFiles[0], (dir / "Screenshot.png").string());
}

TEST_F(Screenshots, APictureThatNeverArrivesGivesTheScreenBackAfterAFewSeconds) {
  for (bool failCapture : {true, false}) {
    // Exactly one stage fails in each round: first the capture itself, then the loading of a
    // picture that was captured.
    capture().failCapture = failCapture;
    capture().failLoad = !failCapture;
    takeFromCameraView();
    advance(2);
    EXPECT_TRUE(shown("panelFooter"));
    EXPECT_FALSE(shown("btnBack"));
    // The total since the press is now the script's limit plus two seconds. The checks before this
    // line need that limit to be longer than two seconds.
    advance(ScreenShotScript::kGiveUpAfter);
    EXPECT_FALSE(shown("panelFooter")) << "capture failed: " << failCapture;
    EXPECT_TRUE(shown("btnBack"));
    EXPECT_FALSE(shown("panelScreenShot"));
    run("press btnBack");  // leave the camera view for the next round
  }
}

class Reminder : public Engagement {
 protected:
  void beforeLoad() override {
    // The lambda reads the member at every call, so raising the clock in a test moves the game's
    // time at once.
    rt.services().now = [this] { return clock; };
  }
  double clock = 1'000'000;
};

TEST_F(Reminder, EachStartReplacesTheReminderWithOneDueADayLater) {
  ASSERT_EQ(notifications().scheduled.size(), 1u);
  // Refers into the recorder's list, which the reload empties and fills again, so it must not be
  // used after that.
  const auto& first = notifications().scheduled[0];
  EXPECT_EQ(first.reminder.title, "Tessellon");
  EXPECT_EQ(first.reminder.text, "Let's create something!");
  EXPECT_EQ(first.reminder.fireTime, 1'000'000 + 86'400);
  EXPECT_EQ(first.reminder.repeatInterval, 86'400);
  EXPECT_EQ(first.channel, "channel_id");
  EXPECT_EQ(notifications().channels.at("channel_id").name, "Default Channel");

  clock += 1800;  // half an hour later
  reloadScene();
  ASSERT_EQ(notifications().scheduled.size(), 1u);
  // The due time follows the new start: 1,000,000 + 1,800 + 86,400 = 1,088,200, where the first
  // was 1,086,400.
  EXPECT_EQ(notifications().scheduled[0].reminder.fireTime, 1'000'000 + 1800 + 86'400);
  // The order matters: cancelling after the send would remove the new reminder too, and the
  // channel has to exist before anything is sent on it.
  EXPECT_EQ(notifications().calls,
            (std::vector<std::string>{"cancelAll", "registerChannel", "send", "cancelAll",
                                      "registerChannel", "send"}));
}

}  // namespace
}  // namespace tess
