/*
 * Stands in for the platform by appending what is asked of it to public lists and answering at
 * once from public fields. The share path is the longest: findClass gives a class object, which
 * creates intents, wraps one in a chooser and hands out the activity that starts it. These objects
 * keep no log of their own but write through a reference to the bridge, so the bridge must outlive
 * them. The last function puts these services into the slots a caller left empty.
 */
#include "engine/recording_services.h"

#include <algorithm>
#include <chrono>

#include "engine/atomic_file.h"

namespace tess {

void RecordingAdService::showBanner() {
  // Logged before the event is reported, so whatever the report sets off already finds the call in
  // the list.
  calls.push_back("showBanner");
  report(AdEvent::BannerShown);
}
void RecordingAdService::hideBanner() {
  calls.push_back("hideBanner");
  report(AdEvent::BannerHidden);
}
void RecordingAdService::showInterstitial() {
  calls.push_back("showInterstitial");
  report(AdEvent::InterstitialShown);
}
void RecordingAdService::showRewarded() {
  calls.push_back("showRewarded");
  report(AdEvent::RewardedShown);
}
// Counted from the log on each call, so clearing the log also resets the count.
int RecordingAdService::interstitials() const {
  return int(std::count(calls.begin(), calls.end(), "showInterstitial"));
}

namespace {

std::string describe(const BridgeValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  if (std::holds_alternative<std::shared_ptr<BridgeObject>>(v)) return "<object>";
  return "null";
}

// The separator goes before each argument but the first: who "intent", method "putExtra" and texts
// a and b give intent.putExtra("a", "b").
std::string describeCall(const std::string& who, const std::string& method,
                         const std::vector<BridgeValue>& args) {
  std::string s = who + "." + method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + describe(args[i]);
  return s + ")";
}

std::string text(const BridgeValue& v) {
  const auto* s = std::get_if<std::string>(&v);
  if (!s) throw BridgeError("expected a text");
  return *s;
}

// An intent: a bag of action, type and extras.
class RecordedIntent : public BridgeObject {
 public:
  explicit RecordedIntent(RecordingIntentBridge& bridge) : bridge_(bridge) {}
  BridgeValue call(const std::string& method, const std::vector<BridgeValue>& args) override {
    // Logged before the checks, so refused calls show up in the log too.
    bridge_.calls.push_back(describeCall("intent", method, args));
    // Name and argument count must both match; setType with two arguments ends as an unknown
    // method. Extras share one map with the action and type, and a later value for a key replaces
    // the earlier one.
    if (method == "setAction" && args.size() == 1)
      values["action"] = text(args[0]);
    else if (method == "setType" && args.size() == 1)
      values["type"] = text(args[0]);
    else if (method == "putExtra" && args.size() == 2)
      values[text(args[0])] = text(args[1]);
    else
      throw BridgeError("no method " + method);
    return {};
  }
  std::map<std::string, std::string> values;

 private:
  RecordingIntentBridge& bridge_;
};

class RecordedActivity : public BridgeObject {
 public:
  explicit RecordedActivity(RecordingIntentBridge& bridge) : bridge_(bridge) {}
  BridgeValue call(const std::string& method, const std::vector<BridgeValue>& args) override {
    bridge_.calls.push_back(describeCall("activity", method, args));
    if (method != "startActivity" || args.size() != 1) throw BridgeError("no method " + method);
    // Thrown before any state changes: the call is in the log, but lastChooser and
    // startedActivities keep their old values.
    if (bridge_.failStartActivity) throw BridgeError("startActivity failed");
    // A text, a null object and an object of another class all leave intent null and end in the
    // same error.
    auto chooser = std::get_if<std::shared_ptr<BridgeObject>>(&args[0]);
    auto* intent = chooser ? dynamic_cast<RecordedIntent*>(chooser->get()) : nullptr;
    if (!intent) throw BridgeError("not an intent");
    // The bridge's fields are updated before the callback runs, so it can already read them.
    bridge_.lastChooser = intent->values;
    ++bridge_.startedActivities;
    if (bridge_.onChooser) bridge_.onChooser(intent->values);
    return {};
  }

 private:
  RecordingIntentBridge& bridge_;
};

class RecordedClass : public BridgeClass {
 public:
  RecordedClass(RecordingIntentBridge& bridge, std::string name)
      : bridge_(bridge), name_(std::move(name)) {}
  std::shared_ptr<BridgeObject> create() override {
    bridge_.calls.push_back("new " + name_ + "()");
    if (name_ != "android.content.Intent") throw BridgeError("cannot create " + name_);
    return std::make_shared<RecordedIntent>(bridge_);
  }
  BridgeValue getStatic(const std::string& field) override {
    bridge_.calls.push_back(name_ + "." + field);
    // A new activity each time is enough, since its results are kept in the bridge.
    if (name_ == kPlayerClass && field == "currentActivity")
      return std::shared_ptr<BridgeObject>(std::make_shared<RecordedActivity>(bridge_));
    if (name_ == "android.content.Intent") {
      if (field == "ACTION_SEND") return std::string("android.intent.action.SEND");
      if (field == "EXTRA_SUBJECT") return std::string("android.intent.extra.SUBJECT");
      if (field == "EXTRA_TEXT") return std::string("android.intent.extra.TEXT");
    }
    throw BridgeError("no field " + field);
  }
  BridgeValue callStatic(const std::string& method, const std::vector<BridgeValue>& args) override {
    bridge_.calls.push_back(describeCall(name_, method, args));
    if (name_ != "android.content.Intent" || method != "createChooser" || args.size() != 2)
      throw BridgeError("no method " + method);
    auto intent = std::get_if<std::shared_ptr<BridgeObject>>(&args[0]);
    auto* source = intent ? dynamic_cast<RecordedIntent*>(intent->get()) : nullptr;
    if (!source) throw BridgeError("not an intent");
    // The chooser gets its own copy of the values, so later changes to the source intent don't
    // reach it and the title isn't added to the source.
    auto chooser = std::make_shared<RecordedIntent>(bridge_);
    chooser->values = source->values;
    chooser->values["title"] = text(args[1]);
    return std::shared_ptr<BridgeObject>(chooser);
  }

 private:
  RecordingIntentBridge& bridge_;
  std::string name_;
};

}  // namespace

RecordingIntentBridge::RecordingIntentBridge() = default;

std::shared_ptr<BridgeClass> RecordingIntentBridge::findClass(const std::string& name) {
  calls.push_back("class " + name);
  bool known = name == "android.content.Intent" || name == kPlayerClass;
  // A known class can still be made absent by listing it in missing, which lets a caller's error
  // path run.
  if (!known || std::find(missing.begin(), missing.end(), name) != missing.end())
    throw BridgeError("no class " + name);
  return std::make_shared<RecordedClass>(*this, name);
}

void RecordingShareSheet::shareText(const std::string& text, const std::string&) {
  sharedTexts.push_back(text);
}
void RecordingShareSheet::shareFile(const std::string& path) { sharedFiles.push_back(path); }

bool RecordingScreenCapture::captureFrame(const std::string& path) {
  if (failCapture) return false;
  captured.push_back(path);
  // The running number makes each marker differ: capturing one path twice writes "capture 1" and
  // then "capture 2", so a replaced file can be told from the old one.
  return writeFileAtomically(path, "capture " + std::to_string(captured.size()) + "\n", nullptr);
}

std::shared_ptr<Picture> RecordingScreenCapture::loadPicture(const std::string& path) {
  if (failLoad || std::find(captured.begin(), captured.end(), path) == captured.end())
    return nullptr;
  auto p = std::make_shared<Picture>();
  p->width = p->height = 2;
  // Two by two pixels of four bytes each make 16 bytes; all at 255 they are opaque white. The file
  // itself is not opened.
  p->rgba.assign(16, 255);
  return p;
}

bool RecordingLinkOpener::openLink(const std::string& url) {
  opened.push_back(url);
  return true;
}

std::string RecordingBuildPictures::renderPng(const FrameView& view, const MeshLibrary&, int width,
                                              int height) {
  // Recorded before failRender is looked at, so failed renders count as well.
  renders.push_back({view, width, height});
  return failRender ? std::string() : png;
}

std::shared_ptr<Picture> RecordingBuildPictures::decodePng(const std::string& bytes,
                                                           const PictureLimits& limits) {
  decodes.push_back({bytes.size(), limits});
  // With png empty nothing decodes, not even empty input. The limits are only recorded, not
  // applied.
  return !png.empty() && bytes == png ? picture : nullptr;
}

void RecordingNotifications::cancelAll() {
  calls.push_back("cancelAll");
  // Drops the pending reminders only; the log and the registered channels stay.
  scheduled.clear();
}
void RecordingNotifications::registerChannel(const NotificationChannel& channel) {
  calls.push_back("registerChannel");
  channels[channel.id] = channel;
}
int RecordingNotifications::send(const Reminder& reminder, const std::string& channelId) {
  calls.push_back("send");
  scheduled.push_back({reminder, channelId});
  // The id is the list's size after adding: 1, then 2, and 1 again after cancelAll.
  return int(scheduled.size());
}

// Follows the system clock, so it can jump when that clock is set; the fraction of a second is
// kept.
double wallClockSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Slots already set are left alone, so a caller can mix real services with recording ones.
void fillMissingServices(Services& s) {
  if (!s.ads) s.ads = std::make_shared<RecordingAdService>();
  if (!s.intents) s.intents = std::make_shared<RecordingIntentBridge>();
  if (!s.share) s.share = std::make_shared<RecordingShareSheet>();
  if (!s.capture) s.capture = std::make_shared<RecordingScreenCapture>();
  if (!s.notifications) s.notifications = std::make_shared<RecordingNotifications>();
  if (!s.links) s.links = std::make_shared<RecordingLinkOpener>();
  if (!s.pictures) s.pictures = std::make_shared<RecordingBuildPictures>();
  if (!s.loading) s.loading = std::make_shared<RecordingLoadingScreen>();
  if (!s.now) s.now = wallClockSeconds;
}

}  // namespace tess
