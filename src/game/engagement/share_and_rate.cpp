/*
 * Builds a share intent over the bridge by class, method and constant names, wraps it in a chooser
 * and starts that from the current activity. Both share routines wait for the end of the frame and
 * then use prepareIntent, but they treat failure differently: the text share ends quietly or logs,
 * the score share lets the exception out. The shared body is filled in onStart, so it is empty
 * before that.
 */
#include "game/engagement/share_and_rate.h"

#include "engine/operations.h"
#include "engine/runtime.h"

namespace tess {

namespace {

constexpr const char* kIntentClass = "android.content.Intent";

// Turns both ways a value can fail to be an object, another type or a null pointer, into one
// BridgeError naming the piece.
std::shared_ptr<BridgeObject> asObject(const BridgeValue& v, const char* what) {
  const auto* o = std::get_if<std::shared_ptr<BridgeObject>>(&v);
  if (!o || !*o) throw BridgeError(std::string("no ") + what);
  return *o;
}

}  // namespace

struct ShareAndRate::Prepared {
  // Kept beside the intent because createChooser is a static call on this class.
  std::shared_ptr<BridgeClass> intentClass;
  std::shared_ptr<BridgeObject> intent;
  std::shared_ptr<BridgeObject> activity;
};

ShareAndRate::ShareAndRate() : subject("I am playing Tessellon!") {}

// The share text is the store page the scene gave, taken once the component starts.
void ShareAndRate::onStart() { body = storeUrl; }

ShareAndRate::Prepared ShareAndRate::prepareIntent(const std::string& withSubject) const {
  IntentBridge& bridge = *runtime().services().intents;
  Prepared p;
  p.intentClass = bridge.findClass(kIntentClass);
  p.intent = p.intentClass->create();
  p.intent->call("setAction", {p.intentClass->getStatic("ACTION_SEND")});
  p.intent->call("setType", {std::string("text/plain")});
  p.intent->call("putExtra", {p.intentClass->getStatic("EXTRA_SUBJECT"), withSubject});
  p.intent->call("putExtra", {p.intentClass->getStatic("EXTRA_TEXT"), body});
  p.activity = asObject(bridge.findClass(kPlayerClass)->getStatic("currentActivity"), "activity");
  return p;
}

void ShareAndRate::OnAndroidTextSharingClick() { startRoutine(ShareAndroidText()); }

Routine ShareAndRate::ShareAndroidText() {
  co_await EndOfFrame{};
  Prepared p;
  try {
    p = prepareIntent(subject);
  } catch (const BridgeError&) {
    co_return;  // no such platform classes here: nothing to share through
  }
  // The platform classes were found by now, so a failure from here on is logged rather than passed
  // over.
  try {
    BridgeValue chooser =
        p.intentClass->callStatic("createChooser", {p.intent, std::string("Share Via")});
    p.activity->call("startActivity", {chooser});
  } catch (const std::exception&) {
    runtime().log().write("Error Share and Rate");
  }
}

// The score is taken by value because the routine reads it after a suspension, when a caller's
// string could be gone.
Routine ShareAndRate::ShareAndroidScore(std::string score) {
  co_await EndOfFrame{};
  // Not guarded: a failure ends the routine (the runtime logs a routine's failure).
  Prepared p = prepareIntent("My Score: " + score + " - Tessellon on Android");
  BridgeValue chooser =
      p.intentClass->callStatic("createChooser", {p.intent, std::string("Share Via")});
  p.activity->call("startActivity", {chooser});
}

void ShareAndRate::RateUs() { runtime().services().links->openLink(storeUrl); }
void ShareAndRate::GoToUrl() { runtime().services().links->openLink(developerUrl); }

void registerShareAndRateOperations(Operations& ops) {
  ops.add<ShareAndRate>("OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick);
  ops.add<ShareAndRate>("OniOSTextSharingClick", &ShareAndRate::OniOSTextSharingClick);
  ops.add<ShareAndRate>("RateUs", &ShareAndRate::RateUs);
  ops.add<ShareAndRate>("GoToUrl", &ShareAndRate::GoToUrl);
}

}  // namespace tess
