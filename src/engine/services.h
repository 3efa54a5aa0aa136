// Platform services the game asks for but cannot own: an ad service, the bridge to the
// platform's classes (for the share intent), the native share sheet, screen capture to a
// file, local notifications, small pictures of builds, and the loading screen shown while a
// long piece of work holds a frame up. Each is a small interface; the
// desktop stand-ins live in src/platform/, and the recording versions here are what a
// headless runtime gets unless the caller brings others.
//
// Promises:
//  - Every call returns at once; what the service shows, it shows outside the scene.
//  - Events a service reports (an advert shown, ...) reach the listener on the main thread.
//  - A missing bridge class or method throws BridgeError, as a platform without it would.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/render_view.h"

namespace tess {

// --- Adverts ---

enum class AdEvent { Initialised, BannerShown, BannerHidden, InterstitialShown, RewardedShown };

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void showInterstitial() = 0;
  virtual void showRewarded() = 0;
  // The service starts itself from its own settings and reports Initialised.
  virtual void initialise() { report(AdEvent::Initialised); }
  // The service's events; set by the runtime, called by the service.
  void setListener(std::function<void(AdEvent)> listener) { listener_ = std::move(listener); }

 protected:
  void report(AdEvent e) const {
    if (listener_) listener_(e);
  }

 private:
  std::function<void(AdEvent)> listener_;
};

// --- The bridge to the platform's classes ---

class BridgeObject;
using BridgeValue = std::variant<std::monostate, std::string, std::shared_ptr<BridgeObject>>;

struct BridgeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BridgeObject {
 public:
  virtual ~BridgeObject() = default;
  virtual BridgeValue call(const std::string& method, const std::vector<BridgeValue>& args) = 0;
};

class BridgeClass {
 public:
  virtual ~BridgeClass() = default;
  virtual std::shared_ptr<BridgeObject> create() = 0;  // no constructor arguments
  virtual BridgeValue getStatic(const std::string& field) = 0;
  virtual BridgeValue callStatic(const std::string& method,
                                 const std::vector<BridgeValue>& args) = 0;
};

class IntentBridge {
 public:
  virtual ~IntentBridge() = default;
  // Throws BridgeError when the platform has no such class.
  virtual std::shared_ptr<BridgeClass> findClass(const std::string& name) = 0;
};

// The engine's player class on the platform, whose static "currentActivity" is the app.
inline constexpr const char* kPlayerClass = "tess.engine.Player";

// --- Share sheet and screen capture ---

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void shareText(const std::string& text, const std::string& subject) = 0;
  virtual void shareFile(const std::string& path) = 0;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Called at the end of a frame: writes that frame as drawn to `path` as PNG.
  virtual bool captureFrame(const std::string& path) = 0;
  // Null when the file is missing or not a picture.
  virtual std::shared_ptr<Picture> loadPicture(const std::string& path) = 0;
};

// --- Pictures of builds (the saved-builds list) ---

// The largest picture shown, and the size it is drawn at (pixels; 0: as it is).
struct PictureLimits {
  int maxWidth = 0, maxHeight = 0;
  int drawnWidth = 0, drawnHeight = 0;
};

class BuildPictures {
 public:
  virtual ~BuildPictures() = default;
  // The view's scene (its camera, items and sky; never its UI) drawn offscreen at width x
  // height, as PNG bytes; "" when the platform cannot draw (headless).
  virtual std::string renderPng(const FrameView& view, const MeshLibrary& meshes, int width,
                                int height) = 0;
  // Null when the bytes are not a picture this service would show, or one larger than
  // `limits` allows (judged from its header, before any pixel is decoded); else the picture,
  // reduced toward the size it is drawn at.
  virtual std::shared_ptr<Picture> decodePng(const std::string& png,
                                             const PictureLimits& limits) = 0;
  // False where nothing can be drawn at all (headless): a save then composes no view for it.
  virtual bool draws() const { return true; }
};

// --- Links ---

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Opens an http/https link in the browser or store app; anything else is refused (false).
  virtual bool openLink(const std::string& url) = 0;
};

// --- Local notifications ---

struct NotificationChannel {
  std::string id, name, description;
  int importance = 3;
};

struct Reminder {
  std::string title, text, smallIcon, largeIcon;
  double fireTime = 0;        // seconds since the epoch, local clock
  double repeatInterval = 0;  // seconds; 0 = once
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void cancelAll() = 0;
  virtual void registerChannel(const NotificationChannel& channel) = 0;
  virtual int send(const Reminder& reminder, const std::string& channelId) = 0;
};

// --- Progress of work that holds a frame up ---

class LoadingScreen {
 public:
  virtual ~LoadingScreen() = default;
  // The work in hand (a big build being made) is `done` of the way through, 0 to 1, rising;
  // a platform with a screen may show it before the work goes on.
  virtual void progress(float done) = 0;
};

struct Services {
  std::shared_ptr<AdService> ads;
  std::shared_ptr<IntentBridge> intents;
  std::shared_ptr<ShareSheet> share;
  std::shared_ptr<ScreenCapture> capture;
  std::shared_ptr<NotificationService> notifications;
  std::shared_ptr<LinkOpener> links;
  std::shared_ptr<BuildPictures> pictures;
  std::shared_ptr<LoadingScreen> loading;
  // The app's persistent data folder (screenshots); "" = the working folder.
  std::string dataDir;
  // Wall-clock seconds since the epoch, local time (replaceable in tests).
  std::function<double()> now;
  // True while a screen of the platform's own (an advert, the share sheet) lies over the
  // app: nothing of the game hears a key then. Unset: nothing does.
  std::function<bool()> coveringScreen;
};

// Wall-clock seconds since the epoch: what `Services::now` reads unless replaced.
double wallClockSeconds();

// Fills every service left empty with its recording version (recording_services.h).
void fillMissingServices(Services& services);

}  // namespace tess
