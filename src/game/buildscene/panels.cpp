// The build scene's panels and the ways out of it: pause, restart, main menu, exit, the
// brick panel with its banner, the colour and tab panels, and the back key.
#include "game/buildscene/panels.h"

#include "engine/operations.h"
#include "engine/runtime.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_rules.h"
#include "game/engagement/ads_manager.h"

namespace tess {

namespace {

constexpr float kPauseAdvertDelay = 2;

// Shows `shown` and hides the others of its group; never toggles.
void showOneOf(const Handle& shown, std::initializer_list<const Handle*> group) {
  for (const Handle* p : group)
    if (Object* o = p->get()) o->setActive(p == &shown);
}

}  // namespace

void GameManager::ShowPanelBricks() {
  panels::closeFor(*this, panels::When::BrickPanelToggled);
  const bool open = !isOpen(PanelBricks);
  setOpen(PanelBricks, open);
  setOpen(panelBannerBg, open);
  if (AdsManager* a = ads()) {
    if (open) {
      a->ShowBannerAd();
    } else {
      a->HideBannerAd();
    }
  }
}

void GameManager::ClosePanelBricks() {
  if (!isOpen(PanelBricks)) return;
  setOpen(PanelBricks, false);
  setOpen(panelBannerBg, false);
  if (AdsManager* a = ads()) a->HideBannerAd();
}

void GameManager::ShowPauseMenu() {
  if (isOpen(PanelPause)) {
    setOpen(PanelPause, false);
    return;
  }
  panels::closeFor(*this, panels::When::PauseOpens);
  setOpen(PanelPause, true);
  // Closing the panel again before it comes does not cancel the advert.
  after(kPauseAdvertDelay, [this] { ShowAraRewardedAds(); });
}

void GameManager::ShowRestartMenu() {
  panels::closeFor(*this, panels::When::RestartToggled);
  if (isOpen(PanelRestart)) {
    setOpen(PanelRestart, false);
    return;
  }
  panels::closeFor(*this, panels::When::RestartOpens);
  setOpen(PanelRestart, true);
}

void GameManager::RestartGame() {
  // The next start of the build scene reads it and asks for an advert.
  runtime().settings().setInt("restart", 1);
  runtime().loadScene("MainScene");
}

void GameManager::GoToLobby() { runtime().loadScene("LoginScene"); }

void GameManager::ShowExitPanel() { setOpen(PanelExit, !isOpen(PanelExit)); }

void GameManager::ExitGame() { runtime().requestQuit(); }

void GameManager::PanelColorsShow() {
  showOneOf(PanelColor, {&PanelColorGround, &PanelColorSky, &PanelColor});
}

void GameManager::PanelGroundShow() {
  showOneOf(PanelColorGround, {&PanelColorSky, &PanelColor, &PanelColorGround});
}

void GameManager::PanelSkyShow() {
  showOneOf(PanelColorSky, {&PanelColorGround, &PanelColor, &PanelColorSky});
}

void GameManager::ShowBrickPanel() {
  showOneOf(panelBrick, {&panelBrick, &panelGround, &panelSky});
}

void GameManager::ShowGroundPanel() {
  showOneOf(panelGround, {&panelBrick, &panelGround, &panelSky});
}

void GameManager::ShowSkyPanel() { showOneOf(panelSky, {&panelBrick, &panelGround, &panelSky}); }

// After every frame's updates. The back key closes the dialog on top, or else toggles the
// pause panel; it never leaves the scene. A platform screen over the app takes it itself.
void GameManager::onLateUpdate() {
  if (!runtime().input().keyDown(Key::Back)) return;
  if (const auto& covered = runtime().services().coveringScreen; covered && covered()) return;
  if (panels::closeFor(*this, panels::When::BackKey)) return;
  ShowPauseMenu();
}

void GameManager::countPanelNotches(int notches) { moveleftpanelcount += notches; }

void GameManager::ShowAraInstantiniateAds() {
  if (AdsManager* a = ads()) {
    a->HideBannerAd();
    a->ShowInterstitialAd();
  }
}

// Called when the pause panel has been open 2 s: an interstitial, not a rewarded advert.
void GameManager::ShowAraRewardedAds() { ShowAraInstantiniateAds(); }

void registerPanelOperations(Operations& ops) {
  using G = GameManager;
  const std::pair<const char*, void (G::*)()> panelOps[] = {
      {"ShowPauseMenu", &G::ShowPauseMenu},     {"ShowRestartMenu", &G::ShowRestartMenu},
      {"RestartGame", &G::RestartGame},         {"GoToLobby", &G::GoToLobby},
      {"ShowExitPanel", &G::ShowExitPanel},     {"ExitGame", &G::ExitGame},
      {"PanelColorsShow", &G::PanelColorsShow}, {"PanelGroundShow", &G::PanelGroundShow},
      {"PanelSkyShow", &G::PanelSkyShow},       {"ShowBrickPanel", &G::ShowBrickPanel},
      {"ShowGroundPanel", &G::ShowGroundPanel}, {"ShowSkyPanel", &G::ShowSkyPanel},
  };
  for (const auto& [name, op] : panelOps) ops.add("GameManager", name, op);
}


}  // namespace tess
