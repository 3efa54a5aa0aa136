/*
 * Keeps one AdsManager per runtime alive across scenes and turns show and hide requests into calls
 * on the ad service. The first manager claims the static instance in onCreate; a later copy
 * destroys itself there and, in onDestroy, passes its advert objects to the survivor. Banner
 * requests reach the service directly, while interstitial and rewarded ones go through the
 * presenter component on their object.
 */
#include "game/engagement/ads_manager.h"

#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/engagement/ad_service.h"

namespace tess {

ComponentRef<AdsManager> AdsManager::instance;

AdsManager* AdsManager::current() {
  // An instance already marked for destruction counts as absent, so a manager created in the same
  // frame can take its place.
  AdsManager* a = instance.get();
  return a && !a->object().destroyRequested() ? a : nullptr;
}

void AdsManager::onCreate() {
  runtime().keepAlive(object());
  // The instance is static and so shared by all runtimes in the process; a manager belonging to
  // another runtime is no duplicate, and this one then replaces it as the instance.
  if (AdsManager* first = current(); first && first != this && &first->runtime() == &runtime()) {
    // Retagged at once: a lookup later in this frame must find the survivor, not this copy.
    object().setTag(tags::kUntagged);
    object().destroy();
    return;
  }
  instance = ComponentRef<AdsManager>(this);
}

void AdsManager::onDestroy() {
  // Only the registered manager clears the instance. A rejected copy never registered itself, so
  // it falls through to the handover below.
  if (instance.get() == this) {
    instance = {};
    return;
  }
  // A later copy was given the advert objects of its own scene: the survivor takes those
  // whose own went with the scene that made them, or the banner would never show again.
  AdsManager* first = current();
  if (!first || &first->runtime() != &runtime()) return;
  // Pointers to members let one test serve all three handles. If the survivor's banner object is
  // gone but its interstitial object still resolves, only the banner handle is taken over.
  for (Handle AdsManagerFields::*field :
       {&AdsManagerFields::bannerObject, &AdsManagerFields::interstitialObject,
        &AdsManagerFields::rewardedObject}) {
    const Handle& mine = this->*field;
    if (!(first->*field).get() && mine.get() && !mine.get()->destroyRequested())
      first->*field = mine;
  }
}

void AdsManager::ShowBannerAd() {
  if (Object* b = bannerObject.get()) b->setActive(true);
  runtime().services().ads->showBanner();
}

void AdsManager::HideBannerAd() {
  if (Object* b = bannerObject.get()) b->setActive(false);
  runtime().services().ads->hideBanner();
}

void AdsManager::ShowInterstitialAd() {
  // Counted before the lookup, so a request is recorded even when the object or its presenter is
  // missing and nothing is shown.
  ++interstitialRequests;
  Object* o = interstitialObject.get();
  if (AdInterstitial* ad = o ? o->get<AdInterstitial>() : nullptr) ad->Present();
}

void AdsManager::ShowRewardedAd() {
  ++rewardedRequests;
  Object* o = rewardedObject.get();
  if (AdRewarded* ad = o ? o->get<AdRewarded>() : nullptr) ad->Present();
}

void AdsManager::InitBasarili() { runtime().log().write("Reklam servisi baslatildi."); }
void AdsManager::BannerGosterildi() { runtime().log().write("Banner gosterildi."); }
void AdsManager::BannerGizlendi() { runtime().log().write("Banner gizlendi."); }
void AdsManager::InterstitialGosterildi() { runtime().log().write("Interstitial ad gosterildi."); }
void AdsManager::RewardedGosterildi() { runtime().log().write("Rewarded ad gosterildi."); }

void registerAdsManagerOperations(Operations& ops) {
  ops.add<AdsManager>("ShowBannerAd", &AdsManager::ShowBannerAd);
  ops.add<AdsManager>("HideBannerAd", &AdsManager::HideBannerAd);
  ops.add<AdsManager>("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
  ops.add<AdsManager>("ShowRewardedAd", &AdsManager::ShowRewardedAd);
  ops.add<AdsManager>("InitBasarili", &AdsManager::InitBasarili);
  ops.add<AdsManager>("BannerGosterildi", &AdsManager::BannerGosterildi);
  ops.add<AdsManager>("BannerGizlendi", &AdsManager::BannerGizlendi);
  ops.add<AdsManager>("InterstitialGosterildi", &AdsManager::InterstitialGosterildi);
  ops.add<AdsManager>("RewardedGosterildi", &AdsManager::RewardedGosterildi);
}

}  // namespace tess
