// The ad service's own components, as its package would put them on the advert objects:
// AdServiceEvents relays the service's five events to listeners bound by the scene;
// AdInterstitial and AdRewarded present their advert when asked.
#pragma once

#include <functional>
#include <vector>

#include "engine/object.h"

namespace tess {

using Listeners = std::vector<std::function<void()>>;

struct AdServiceEventsFields {
  Listeners onInitialised, onBannerShown, onBannerHidden, onInterstitialShown, onRewardedShown;
};

class AdServiceEvents : public EditorComponent<AdServiceEvents, AdServiceEventsFields> {
 public:
  static constexpr std::string_view kTypeName = "AdServiceEvents";
  // At start, not creation, and only while not on its way out: a copy that destroys itself
  // never takes the service's events away from the one that stays.
  void onStart() override;
};

struct AdPresenterFields {};

class AdInterstitial : public EditorComponent<AdInterstitial, AdPresenterFields> {
 public:
  static constexpr std::string_view kTypeName = "AdInterstitial";
  void Present();
};

class AdRewarded : public EditorComponent<AdRewarded, AdPresenterFields> {
 public:
  static constexpr std::string_view kTypeName = "AdRewarded";
  void Present();
};

}  // namespace tess
