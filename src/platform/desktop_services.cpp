/*
 * Implements the engine's service interfaces for the desktop and wires them together in
 * makeDesktopServices. Adverts, the share sheet and reminders end as a screen or a toast in one
 * shared ServiceOverlay, while screenshots, links and the clipboard go through the Window; both
 * are held by reference and must outlive the services. A reminder lives as text lines under one
 * key of a Settings store: send writes them, poll shows and reschedules them, and
 * describeReminderSchedule only reads them. Until a store is attached, send returns 0 and poll
 * does nothing.
 */
#include "platform/desktop_services.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/recording_services.h"
#include "platform/capture.h"
#include "platform/web_link.h"
#include "platform/window.h"

namespace tess {

namespace {

class DesktopAds : public AdService {
 public:
  explicit DesktopAds(ServiceOverlay& overlay) : overlay_(overlay) {}
  // The banner strip is the scene's own banner object: showing it only reports.
  void showBanner() override { report(AdEvent::BannerShown); }
  void hideBanner() override { report(AdEvent::BannerHidden); }
  void showInterstitial() override { present("A house advert", AdEvent::InterstitialShown); }
  void showRewarded() override { present("A rewarded house advert", AdEvent::RewardedShown); }

 private:
  // The event is reported as soon as open returns, not when the player presses Close, whose action
  // is empty.
  void present(const char* title, AdEvent event) {
    overlay_.open({.title = title,
                   .lines = {"Tessellon: build it, save it, share a picture of it.",
                             "(No advert network here: this screen stands in for one.)"},
                   .actions = {{"Close  \u2715", {}}},
                   .fullScreen = true,
                   // Opaque: nothing of the game may show through a full-screen advert.
                   .color = {0.98f, 0.62f, 0.16f, 1}});
    report(event);
  }
  ServiceOverlay& overlay_;
};

class DesktopShareSheet : public ShareSheet {
 public:
  DesktopShareSheet(ServiceOverlay& overlay, Window& window) : overlay_(overlay), window_(window) {}
  void shareText(const std::string& text, const std::string& subject) override {
    // The buttons hold their own copy of the text, since they can be pressed after the caller's
    // string is gone.
    std::vector<ServiceOverlay::Action> actions{
        {"Copy text", [this, text] { copy(text, "The text is copied"); }}};
    if (isWebLink(text)) actions.push_back({"Open link", [this, text] { window_.openLink(text); }});
    actions.push_back({"Close", {}});
    overlay_.open({.title = "Share Via", .lines = {subject, text}, .actions = actions});
  }
  void shareFile(const std::string& path) override {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    overlay_.open(
        {.title = "Share Via",
         .lines = {std::filesystem::exists(path) ? path : path + " (no picture yet)"},
         .actions = {{"Copy path", [this, path] { copy(path, "The picture's path is copied"); }},
                     // Our own data folder, opened as a folder: never a link from outside.
                     {"Open folder", [folder] { SDL_OpenURL(("file://" + folder).c_str()); }},
                     {"Close", {}}}});
  }

 private:
  // Copies and says so, or says that it could not.
  void copy(const std::string& what, const char* done) {
    overlay_.toast(window_.setClipboardText(what) ? done : "Nothing was copied: no clipboard",
                   wallClockSeconds());
  }
  ServiceOverlay& overlay_;
  Window& window_;
};

class DesktopCapture : public ScreenCapture {
 public:
  explicit DesktopCapture(Window& window) : window_(window) {}
  // The picture lives in the player's private data folder, so it is private too.
  bool captureFrame(const std::string& path) override {
    std::string error;
    // The tess:: is needed: inside this method the bare name would find the member that takes a
    // path. Mode 0600 gives only the owner read and write access.
    if (savePng(path, tess::captureFrame(window_.drawableWidth(), window_.drawableHeight()), &error,
                {.mode = 0600})) {
      return true;
    }
    std::fprintf(stderr, "tessellon: could not save the screenshot: %s\n", error.c_str());
    return false;
  }
  std::shared_ptr<Picture> loadPicture(const std::string& path) override { return loadPng(path); }

 private:
  Window& window_;
};

class DesktopLinks : public LinkOpener {
 public:
  explicit DesktopLinks(Window& window) : window_(window) {}
  bool openLink(const std::string& url) override { return window_.openLink(url); }

 private:
  Window& window_;
};

// The schedule as "name value" lines.
std::map<std::string, std::string> readSchedule(const std::string& text) {
  // Each line is split at its first space, so values may hold spaces: "title Time to build" gives
  // "title" and "Time to build". A line without a space is dropped, and a repeated name keeps its
  // last value.
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    auto space = line.find(' ');
    if (space != std::string::npos) out[line.substr(0, space)] = line.substr(space + 1);
  }
  return out;
}

// A missing, unparsable or out-of-range value comes back as NAN, so callers test with isfinite
// before relying on it.
double number(const std::map<std::string, std::string>& m, const std::string& key) {
  auto it = m.find(key);
  if (it == m.end()) return NAN;
  try {
    return std::stod(it->second);
  } catch (const std::exception&) {
    return NAN;
  }
}

// The first time of a repeating schedule after `now`, on its own grid.
double nextFireAfter(double fire, double repeat, double now) {
  // With fire 100, repeat 50 and now 230, 2.6 rounds up to 3 and gives 250. The small addend makes
  // the result later than a `now` that falls on the grid: at 200 it is also 250. `repeat` must be
  // above zero, which both callers check.
  return fire + std::ceil((now - fire) / repeat + 1e-9) * repeat;
}

// A line break inside a title or text would start a new line of the schedule, which readSchedule
// could take for another field, such as a second "repeat".
std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

std::string localTime(double t) {
  std::time_t secs = std::time_t(t);
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

DesktopNotifications::DesktopNotifications(ServiceOverlay& overlay, std::function<double()> now)
    : overlay_(overlay), now_(std::move(now)) {}

void DesktopNotifications::cancelAll() {
  if (store_) store_->remove(kKey);
}

// Only the name is kept, and it reaches the store with the next send, so register the channel
// first.
void DesktopNotifications::registerChannel(const NotificationChannel& channel) {
  channelName_ = channel.name;
}

// There is one slot, so a new reminder replaces the one before. Returns 1 when it was stored, 0
// without a store or when the write failed.
int DesktopNotifications::send(const Reminder& r, const std::string& channelId) {
  if (!store_) return 0;
  std::ostringstream out;
  // 17 digits bring a double back exactly; the default 6 would write 1700000123 as 1.7e+09.
  out.precision(17);
  out << "fire " << r.fireTime << "\nrepeat " << r.repeatInterval << "\ntitle " << oneLine(r.title)
      << "\ntext " << oneLine(r.text) << "\nchannel " << oneLine(channelId) << "\nchannelname "
      << oneLine(channelName_) << "\n";
  return store_->setText(kKey, out.str()) ? 1 : 0;
}

void DesktopNotifications::poll() {
  if (!store_) return;
  const std::string text = store_->getText(kKey);
  if (text.empty()) return;
  auto s = readSchedule(text);
  double fire = number(s, "fire"), repeat = number(s, "repeat"), now = now_();
  if (!std::isfinite(fire) || fire > now) return;
  overlay_.toast(s["title"] + ": " + s["text"], now);
  // A reminder without a usable repeat is removed once shown, or every later poll would show it
  // again.
  if (!std::isfinite(repeat) || repeat <= 0) {
    store_->remove(kKey);
    return;
  }
  // A reminder missed while the app was closed is shown once, then keeps its daily time.
  fire = nextFireAfter(fire, repeat, now);
  std::ostringstream f;
  f.precision(17);
  f << fire;
  s["fire"] = f.str();
  std::string rewritten;
  // All fields are written back, not just the new time, because setText replaces the whole entry.
  for (const auto& [k, v] : s) rewritten += k + " " + v + "\n";
  store_->setText(kKey, rewritten);
}

std::string describeReminderSchedule(const Settings& store, double now) {
  const std::string text = store.getText(DesktopNotifications::kKey);
  if (text.empty()) return "no reminder scheduled\n";
  auto s = readSchedule(text);
  double fire = number(s, "fire");
  const double repeat = number(s, "repeat");
  const bool passed = std::isfinite(fire) && fire <= now;
  // Only the local copy moves on; the stored time stays, so poll can still show the missed
  // reminder.
  if (passed && std::isfinite(repeat) && repeat > 0) fire = nextFireAfter(fire, repeat, now);
  std::ostringstream out;
  out << "reminder \"" << s["title"] << "\": \"" << s["text"] << "\"\n";
  if (fire <= now) {
    out << "  due:     since " << localTime(fire) << "\n";
  } else {
    out << "  next:    " << localTime(fire) << "\n";
  }
  // The interval is stored in seconds: 86400 prints as 24.
  out << "  repeats: every " << number(s, "repeat") / 3600 << " hours\n"
      << "  channel: " << s["channel"] << " (" << s["channelname"] << ")\n";
  return out.str();
}

DesktopServices makeDesktopServices(ServiceOverlay& overlay, Window& window,
                                    const std::string& dataDir) {
  DesktopServices d;
  Services& s = d.services;
  s.dataDir = dataDir;
  s.now = wallClockSeconds;
  s.ads = std::make_shared<DesktopAds>(overlay);
  auto share = std::make_shared<DesktopShareSheet>(overlay, window);
  s.share = share;
  auto bridge = std::make_shared<RecordingIntentBridge>();
  // The bridge shares ownership of the sheet, so the sheet lives as long as this callback. An
  // extra absent from the map becomes an empty string.
  bridge->onChooser = [share](const std::map<std::string, std::string>& v) {
    auto get = [&](const char* k) {
      auto it = v.find(k);
      return it == v.end() ? std::string() : it->second;
    };
    share->shareText(get("android.intent.extra.TEXT"), get("android.intent.extra.SUBJECT"));
  };
  s.intents = bridge;
  s.capture = std::make_shared<DesktopCapture>(window);
  s.links = std::make_shared<DesktopLinks>(window);
  d.notifications = std::make_shared<DesktopNotifications>(overlay, s.now);
  // An interstitial or a share sheet takes the screen: nothing under it hears a key.
  s.coveringScreen = [&overlay] { return overlay.modal(); };
  // The same object is handed out twice: as the interface the engine uses, and in `d` as its
  // concrete type, through which the caller reaches useStore and poll.
  s.notifications = d.notifications;
  return d;
}

}  // namespace tess
