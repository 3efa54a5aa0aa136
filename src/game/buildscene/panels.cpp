// The brick panel with its banner, and the two timed advert calls.
#include "game/buildscene/game_manager.h"
#include "game/engagement/ads_manager.h"

namespace tess {

void GameManager::ShowPanelBricks() {
  for (const Handle* colours : {&PanelColor, &PanelColorGround, &PanelColorSky}) {
    if (isOpen(*colours)) {
      setOpen(*colours, false);
      break;
    }
  }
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

void GameManager::countPanelNotches(int notches) { moveleftpanelcount += notches; }

void GameManager::ShowAraInstantiniateAds() {
  if (AdsManager* a = ads()) {
    a->HideBannerAd();
    a->ShowInterstitialAd();
  }
}

// Called when the pause panel has been open 2 s: an interstitial, not a rewarded advert.
void GameManager::ShowAraRewardedAds() { ShowAraInstantiniateAds(); }

}  // namespace tess
