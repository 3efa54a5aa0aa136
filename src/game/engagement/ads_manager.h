// AdsManager: shows and hides the adverts of the ad service and logs the service's events.
// One instance lives for the whole run (the first one created); later copies destroy their
// own object. The service's own components sit on the advert objects (ad_service.h).
#pragma once

#include "engine/object.h"

namespace tess {

class Operations;

struct AdsManagerFields {
  Handle bannerObject;        // the banner shows while this object is active
  Handle interstitialObject;  // carries AdInterstitial
  Handle rewardedObject;      // carries AdRewarded
};

class AdsManager : public EditorComponent<AdsManager, AdsManagerFields> {
 public:
  static constexpr std::string_view kTypeName = "AdsManager";

  void onCreate() override;
  void onDestroy() override;

  void ShowBannerAd();
  void HideBannerAd();
  void ShowInterstitialAd();
  void ShowRewardedAd();

  // Bound to the service's events.
  void InitBasarili();
  void BannerGosterildi();
  void BannerGizlendi();
  void InterstitialGosterildi();
  void RewardedGosterildi();

  // The surviving instance, or null.
  static AdsManager* current();

  // Requests so far, for tests and the automation log.
  int interstitialRequests = 0;
  int rewardedRequests = 0;

 private:
  static ComponentRef<AdsManager> instance;
};

void registerAdsManagerOperations(Operations& ops);

}  // namespace tess
