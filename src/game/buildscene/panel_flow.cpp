// The build scene's panels and the ways out of it.
#include "game/buildscene/panel_flow.h"

#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_state.h"
#include "game/engagement/ads_manager.h"

namespace tess {

namespace {

constexpr float kPauseAdvertDelay = 2;

// Closes the first open panel of the list; true when one was closed.
bool closeFirstOpen(std::initializer_list<const Handle*> panels) {
  for (const Handle* p : panels) {
    if (panelOpen(*p)) {
      setPanelOpen(*p, false);
      return true;
    }
  }
  return false;
}

// Shows `shown` and hides the others of its group; never toggles.
void showOneOf(const Handle& shown, std::initializer_list<const Handle*> group) {
  for (const Handle* p : group)
    if (Object* o = p->get()) o->setActive(p == &shown);
}

}  // namespace

void PanelFlow::start() {
  adverts_ = gm_.runtime().findWithTag(tags::kAdsManager);
  notches_ = 0;
}

AdsManager* PanelFlow::ads() const {
  Object* o = adverts_.get();
  return o ? o->get<AdsManager>() : nullptr;
}

void PanelFlow::showRatingReward() {
  const bool rated = gm_.runtime().settings().getInt("Rated") == 1;
  setPanelOpen(gm_.Button34, rated);
  setPanelOpen(gm_.ButtonGift, !rated);
}

void PanelFlow::requestRestartAdvert() {
  Settings& settings = gm_.runtime().settings();
  if (settings.getInt("restart") != 1) return;
  settings.setInt("restart", 0);
  showInterstitial();
}

void PanelFlow::toggleBricks() {
  closeFirstOpen({&gm_.PanelColor, &gm_.PanelColorGround, &gm_.PanelColorSky});
  const bool open = !panelOpen(gm_.PanelBricks);
  setPanelOpen(gm_.PanelBricks, open);
  setPanelOpen(gm_.panelBannerBg, open);
  if (AdsManager* a = ads()) {
    if (open) {
      a->ShowBannerAd();
    } else {
      a->HideBannerAd();
    }
  }
}

void PanelFlow::closeBricks() {
  if (!panelOpen(gm_.PanelBricks)) return;
  setPanelOpen(gm_.PanelBricks, false);
  setPanelOpen(gm_.panelBannerBg, false);
  if (AdsManager* a = ads()) a->HideBannerAd();
}

void PanelFlow::togglePause() {
  if (panelOpen(gm_.PanelPause)) {
    setPanelOpen(gm_.PanelPause, false);
    return;
  }
  closeFirstOpen({&gm_.PanelRestart, &gm_.PanelColor});
  setPanelOpen(gm_.PanelPause, true);
  // Closing the panel again before it comes does not cancel the advert.
  GameManager& gm = gm_;
  gm_.after(kPauseAdvertDelay, [&gm] { gm.ShowAraRewardedAds(); });
}

void PanelFlow::toggleRestart() {
  if (panelOpen(gm_.PanelPause)) setPanelOpen(gm_.PanelPause, false);
  if (panelOpen(gm_.PanelRestart)) {
    setPanelOpen(gm_.PanelRestart, false);
    return;
  }
  if (panelOpen(gm_.PanelColor)) setPanelOpen(gm_.PanelColor, false);
  setPanelOpen(gm_.PanelRestart, true);
}

void PanelFlow::restart() {
  // The next start of the build scene reads it and asks for an advert.
  gm_.runtime().settings().setInt("restart", 1);
  gm_.runtime().loadScene("MainScene");
}

void PanelFlow::toLobby() { gm_.runtime().loadScene("LoginScene"); }

void PanelFlow::toggleExit() { setPanelOpen(gm_.PanelExit, !panelOpen(gm_.PanelExit)); }

void PanelFlow::quit() { gm_.runtime().requestQuit(); }

// The others close before the shown one opens.
void PanelFlow::showColoursTab(const Handle& shown) {
  for (const Handle* p : {&gm_.PanelColorGround, &gm_.PanelColorSky, &gm_.PanelColor})
    if (p != &shown) setPanelOpen(*p, false);
  setPanelOpen(shown, true);
}

void PanelFlow::showTabMarker(const Handle& shown) {
  showOneOf(shown, {&gm_.panelBrick, &gm_.panelGround, &gm_.panelSky});
}

// The rating panel: confirming it unlocks brick kind 34 at once and at every later start.
void PanelFlow::showRatePanel(bool open) { setPanelOpen(gm_.PanelRateUs, open); }

void PanelFlow::rate() {
  gm_.runtime().settings().setInt("Rated", 1);
  setPanelOpen(gm_.PanelRateUs, false);
  setPanelOpen(gm_.Button34, true);
  setPanelOpen(gm_.ButtonGift, false);
}

void PanelFlow::showInterstitial() {
  if (AdsManager* a = ads()) {
    a->HideBannerAd();
    a->ShowInterstitialAd();
  }
}

// The back key only closes the confirmation and colour panels, or else toggles the pause
// panel; it never leaves the scene.
void PanelFlow::backKey() {
  if (!gm_.runtime().input().keyDown(Key::Back)) return;
  if (closeFirstOpen(
          {&gm_.PanelRestart, &gm_.PanelColor, &gm_.PanelColorGround, &gm_.PanelColorSky}))
    return;
  gm_.ShowPauseMenu();
}

}  // namespace tess
