// The build scene's engagement pieces: the advert objects with the service's components, the
// rating panel, sharing, the screenshot preview and the daily reminder.
#include "content/deployment.h"
#include "content/scenes/main_scene_parts.h"
#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/ad_service.h"
#include "game/engagement/ads_manager.h"
#include "game/engagement/notification.h"
#include "game/engagement/screenshot_script.h"
#include "game/engagement/share_and_rate.h"

namespace tess {

namespace {

using namespace style;
constexpr Color kGo = kTool;

// Puts the event component on the advert object and appends one AdsManager method to each of five
// event lists, so what the service reports reaches the manager through these lists.
void bindAdEvents(Object& adsObject, AdsManager& ads) {
  AdServiceEvents& events = adsObject.add<AdServiceEvents>();
  events.onInitialised.push_back(bindOp(&ads, &AdsManager::InitBasarili));
  events.onBannerShown.push_back(bindOp(&ads, &AdsManager::BannerGosterildi));
  events.onBannerHidden.push_back(bindOp(&ads, &AdsManager::BannerGizlendi));
  events.onInterstitialShown.push_back(bindOp(&ads, &AdsManager::InterstitialGosterildi));
  events.onRewardedShown.push_back(bindOp(&ads, &AdsManager::RewardedGosterildi));
}

// Builds the hidden rating panel and hands it to the GameManager. The buttons are split between
// two receivers: gm shows and closes the panel, while share does the sharing and takes part in
// rating.
void addRatePanel(Runtime& rt, Object& canvas, GameManager& gm, ShareAndRate& share) {
  Object& panel = makePanel(rt, canvas,
                            {.name = "PanelRateUs",
                             .size = {560, 320},
                             .color = kSheet,
                             .corner = 28,
                             .active = false,
                             .shield = true,
                             .modal = true});
  // The handle is how the GameManager methods bound below can get at the panel, which starts
  // inactive.
  gm.PanelRateUs = &panel;
  struct Line {
    const char* name;
    const char* text;
    float size, y;
  };
  // The box of a line is 1.6 times its font size: 54.4 high for the title at 100 and 35.2 for the
  // text at 40. They end up about 15 units apart, so a larger font needs a new y as well.
  for (const Line& l : {Line{"RateTitle", "Enjoying Tessellon?", 34, 100},
                        Line{"RateText", "Rate the game and a gift brick is yours.", 22, 40}}) {
    UIRect& r = *makeLabel(rt, panel, l.name, l.text, l.size, kWhite).get<UIRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.size = {520, l.size * 1.6f};
    r.object().setLocalPosition({0, l.y, 0});
  }
  // The operations are held as plain functions because one button may call methods of different
  // classes, which a single member pointer type could not express.
  struct Choice {
    const char* name;
    const char* label;
    float x;
    Color color;
    std::vector<std::function<void()>> fns;
  };
  // Rate has two operations, and they are added as listeners in this order, the GameManager's
  // first. The centres lie 170 apart for buttons 150 wide, so a fourth choice would not fit in the
  // 560 wide panel.
  const Choice choices[] = {
      {"ButtonRate",
       "Rate",
       -170,
       kGo,
       {bindOp(&gm, &GameManager::RateUs), bindOp(&share, &ShareAndRate::RateUs)}},
      {"ButtonShareGame",
       "Share",
       0,
       kArrow,
       {bindOp(&share, &ShareAndRate::OnAndroidTextSharingClick)}},
      {"ButtonRateLater", "Later", 170, kQuiet, {bindOp(&gm, &GameManager::CloseRatePanel)}},
  };
  for (const Choice& c : choices) {
    Object& b = makeButton(rt, panel,
                           {.name = c.name,
                            .pos = {c.x, -80},
                            .size = {150, 72},
                            .color = c.color,
                            .corner = 20,
                            .label = c.label,
                            .fontSize = 26});
    for (const auto& fn : c.fns) b.get<Button>()->addListener(fn);
  }
  // The gift button is optional. Its handle has to be set before this runs, or the button gets no
  // listener that opens the panel.
  if (Object* gift = gm.ButtonGift.get())
    gift->get<Button>()->addListener(bindOp(&gm, &GameManager::ShowRateUsPanel));
}

// Builds the footer and the picture preview on a canvas of their own and gives their handles to
// the ScreenShotScript. Both start inactive.
void addScreenshotPanels(Runtime& rt, GameManager& gm) {
  Object& holder = rt.create("ScreenShotScript");
  ScreenShotScript& shots = holder.add<ScreenShotScript>();
  Object& canvas = makeCanvas(rt, "ScreenShotCanvas", 6);

  // Anchored to both lower corners with a width of 0, so the strip spans the whole canvas at any
  // screen shape and stays 56 high.
  Object& footer = makePanel(rt, canvas,
                             {.name = "panelFooter",
                              .anchorMin = {0, 0},
                              .anchorMax = {1, 0},
                              .pivot = {0.5f, 0},
                              .size = {0, 56},
                              .color = kStrip,
                              .active = false,
                              .shield = true});
  makeLabel(rt, footer, "FooterText", "Made with Tessellon", 24, kWhite);
  shots.panelFooter = &footer;

  // Above the shutter button, which stays in view below it.
  Object& panel = makePanel(rt, canvas,
                            {.name = "panelScreenShot",
                             .pos = {0, 40},
                             .size = {720, 480},
                             .color = kSheet,
                             .corner = 28,
                             .active = false,
                             .shield = true,
                             .modal = true});
  shots.panelScreenShot = &panel;
  // Under the picture, so that it shows only when the picture is hidden: Hide leaves no
  // empty frame behind.
  Object& hidden = makePanel(rt, panel,
                             {.name = "PictureHidden",
                              .pos = {0, 45},
                              .size = {640, 360},
                              .color = kCard,
                              .corner = 8,
                              .raycast = false});
  makeLabel(rt, hidden, "PictureHiddenText",
            "Picture hidden.\nShare still sends it; Close puts the preview away.", 24, kWhite);
  // Has the same place and size as PictureHidden and is made after it, so it covers the
  // placeholder completely. A change to one rectangle has to be made to the other.
  Object& picture = makePanel(
      rt, panel,
      {.name = "pictureHolder", .pos = {0, 45}, .size = {640, 360}, .color = kWhite, .corner = 8});
  shots.pictureHolder = &picture;
  struct Choice {
    const char* name;
    const char* label;
    float x;
    Color color;
    void (ScreenShotScript::*op)();
  };
  // Hide and Close are separate operations: Hide calls Cancel, which leaves the preview's frame
  // and its placeholder in view, and Close calls ClosePanelScreenShot to put the whole preview
  // away.
  const Choice choices[] = {
      {"ButtonShareShot", "Share", -170, kGo, &ScreenShotScript::Share},
      {"ButtonCancelShot", "Hide", 0, kQuiet, &ScreenShotScript::Cancel},
      {"ButtonCloseShot", "Close", 170, kQuiet, &ScreenShotScript::ClosePanelScreenShot}};
  // The buttons reach from -220 to -156, which keeps them 21 units below the picture's lower edge
  // at -135 and 20 above the panel's edge at -240.
  for (const Choice& c : choices) {
    Object& b = makeButton(rt, panel,
                           {.name = c.name,
                            .pos = {c.x, -188},
                            .size = {150, 64},
                            .color = c.color,
                            .corner = 20,
                            .label = c.label,
                            .fontSize = 24});
    b.get<Button>()->addListener(bindOp(&shots, c.op));
  }
  // These handles are taken from the GameManager as they are at this moment, so the back button
  // and the shutter button must be assigned to it beforehand. A later change in gm is not passed
  // on here.
  shots.btnBack = gm.btnBack;
  shots.imgTakeShot = gm.imgTakeShot;
  if (Object* shot = gm.imgTakeShot.get())
    shot->get<Button>()->addListener(bindOp(&shots, &ScreenShotScript::TakeScreenshot));
}

}  // namespace

// Call this after gm has its ButtonGift, btnBack and imgTakeShot, since the helpers read those
// fields once while building. The advert object and its manager must exist already.
void addEngagement(Runtime& rt, Object& canvas, GameManager& gm, Object& adsObject,
                   AdsManager& ads) {
  bindAdEvents(adsObject, ads);
  // The two advert objects are children of adsObject, and the manager gets a handle to each
  // instead of having to search for them.
  Object& interstitial = rt.create("interstitialObject", &adsObject);
  interstitial.add<AdInterstitial>();
  ads.interstitialObject = &interstitial;
  Object& rewarded = rt.create("rewardedObject", &adsObject);
  rewarded.add<AdRewarded>();
  ads.rewardedObject = &rewarded;

  // The share component has to be made before addRatePanel, which binds two of its buttons to it.
  Object& shareObject = rt.create("ShareAndRate");
  ShareAndRate& share = shareObject.add<ShareAndRate>();
  share.storeUrl = deployment::kStoreUrl;
  share.developerUrl = deployment::kDeveloperUrl;
  addRatePanel(rt, canvas, gm, share);
  addScreenshotPanels(rt, gm);
  rt.create("Notification").add<Notification>();
}

}  // namespace tess
