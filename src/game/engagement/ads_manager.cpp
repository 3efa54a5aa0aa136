/*
 * Asks for adverts by switching scene objects on or off; a handle that resolves to no object is
 * skipped.
 */
#include "game/engagement/ads_manager.h"

#include "engine/operations.h"
#include "engine/runtime.h"

namespace tess {

void AdsManager::ShowBannerAd() {
  if (Object* b = bannerObject.get()) b->setActive(true);
}

void AdsManager::HideBannerAd() {
  if (Object* b = bannerObject.get()) b->setActive(false);
}

void AdsManager::ShowInterstitialAd() {
  // Counted before the handle is resolved, so the request shows in the count even when there is no
  // object to switch on.
  ++interstitialRequests;
  if (Object* o = interstitialObject.get()) o->setActive(true);
}

void AdsManager::ShowRewardedAd() {
  ++rewardedRequests;
  if (Object* o = rewardedObject.get()) o->setActive(true);
}

void registerAdsManagerOperations(Operations& ops) {
  ops.add<AdsManager>("ShowBannerAd", &AdsManager::ShowBannerAd);
  ops.add<AdsManager>("HideBannerAd", &AdsManager::HideBannerAd);
  ops.add<AdsManager>("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
  ops.add<AdsManager>("ShowRewardedAd", &AdsManager::ShowRewardedAd);
}

}  // namespace tess
