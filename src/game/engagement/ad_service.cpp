/*
 * Connects the ad service to the scene: on start a component hands the service one callback, which
 * turns each event into calls to the matching listener list, while the presenters forward straight
 * to the service.
 */
#include "game/engagement/ad_service.h"

#include "engine/runtime.h"

namespace tess {

namespace {

void fire(const Listeners& listeners) {
  for (const auto& l : listeners) l();
}

}  // namespace

void AdServiceEvents::onStart() {
  if (object().destroyRequested()) return;
  // The service may keep the callback longer than this component lives, so it captures a
  // ComponentRef and drops events once that no longer resolves.
  ComponentRef<AdServiceEvents> self(this);
  AdService& ads = *runtime().services().ads;
  ads.setListener([self](AdEvent e) {
    AdServiceEvents* me = self.get();
    if (!me) return;
    switch (e) {
      case AdEvent::Initialised:
        fire(me->onInitialised);
        break;
      case AdEvent::BannerShown:
        fire(me->onBannerShown);
        break;
      case AdEvent::BannerHidden:
        fire(me->onBannerHidden);
        break;
      case AdEvent::InterstitialShown:
        fire(me->onInterstitialShown);
        break;
      case AdEvent::RewardedShown:
        fire(me->onRewardedShown);
        break;
    }
  });
  // Comes after setListener so that an Initialised event raised during this call already has its
  // receiver.
  ads.initialise();
}

void AdInterstitial::Present() { runtime().services().ads->showInterstitial(); }
void AdRewarded::Present() { runtime().services().ads->showRewarded(); }

}  // namespace tess
