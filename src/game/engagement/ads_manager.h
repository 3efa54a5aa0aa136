// AdsManager: shows and hides the adverts of the ad service. The service itself is a
// platform stand-in (a house banner and a full-screen interstitial drawn by the app);
// this component only switches its objects and logs the service's events.
#pragma once

#include "engine/object.h"

namespace tess {

class Operations;

struct AdsManagerFields {
  Handle bannerObject;        // the banner shows while this object is active
  Handle interstitialObject;  // shown full-screen when an interstitial is asked for
  Handle rewardedObject;
};

class AdsManager : public EditorComponent<AdsManager, AdsManagerFields> {
 public:
  static constexpr std::string_view kTypeName = "AdsManager";

  void ShowBannerAd();
  void HideBannerAd();
  void ShowInterstitialAd();
  void ShowRewardedAd();

  // Requests so far, for tests and the automation log.
  int interstitialRequests = 0;
  int rewardedRequests = 0;
};

// Its public operations, as buttons and `call` reach them.
void registerAdsManagerOperations(Operations& ops);

}  // namespace tess
