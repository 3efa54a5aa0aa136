// Recording versions of the platform services: they remember every call in order, report the
// events a real service would at once, and show nothing. A headless runtime uses them; tests
// read them back (runtime.services().ads, cast to the recording type).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services.h"

namespace tess {

class RecordingAdService : public AdService {
 public:
  void showBanner() override;
  void hideBanner() override;
  void showInterstitial() override;
  void showRewarded() override;
  std::vector<std::string> calls;  // "showBanner", "hideBanner", ...
  int interstitials() const;
};

// A platform with the classes the share intent needs. Every call is recorded as
// "Class.method(arg, ...)" or "object.method(...)"; classes named in `missing` are absent.
class RecordingIntentBridge : public IntentBridge {
 public:
  RecordingIntentBridge();
  std::shared_ptr<BridgeClass> findClass(const std::string& name) override;
  std::vector<std::string> calls;
  std::vector<std::string> missing;
  bool failStartActivity = false;
  // What the last started chooser carried: "action", "type", extras by field name, "title".
  std::map<std::string, std::string> lastChooser;
  int startedActivities = 0;
  // Called with the chooser's values when an activity starts it (a desktop share sheet).
  std::function<void(const std::map<std::string, std::string>&)> onChooser;
};

class RecordingShareSheet : public ShareSheet {
 public:
  void shareText(const std::string& text, const std::string& subject) override;
  void shareFile(const std::string& path) override;
  std::vector<std::string> sharedTexts, sharedFiles;
};

// Writes a small marker file instead of a drawn frame, so the file and its replacement can be
// checked; loads a 2x2 picture from any file it wrote. `failCapture` / `failLoad` make the
// picture never arrive.
class RecordingScreenCapture : public ScreenCapture {
 public:
  bool captureFrame(const std::string& path) override;
  std::shared_ptr<Picture> loadPicture(const std::string& path) override;
  std::vector<std::string> captured;
  bool failCapture = false, failLoad = false;
};

class RecordingLinkOpener : public LinkOpener {
 public:
  bool openLink(const std::string& url) override;
  std::vector<std::string> opened;
};

// Renders `png` (nothing by default, as a headless platform) and decodes exactly those bytes
// to `picture`; every render's size is recorded with the view it was given. `failRender`
// makes a render give nothing.
class RecordingBuildPictures : public BuildPictures {
 public:
  std::string renderPng(const FrameView& view, const MeshLibrary& meshes, int width,
                        int height) override;
  std::shared_ptr<Picture> decodePng(const std::string& png, const PictureLimits& limits) override;
  // Without a picture to hand out it stands for a headless platform, which draws none (and
  // so keeps no view of every save).
  bool draws() const override { return !png.empty(); }
  std::string png;
  std::shared_ptr<Picture> picture;
  bool failRender = false;
  struct Render {
    FrameView view;
    int width = 0, height = 0;
  };
  std::vector<Render> renders;
  // Every decoding asked for: the bytes' size and the limits given.
  struct Decode {
    std::size_t bytes = 0;
    PictureLimits limits;
  };
  std::vector<Decode> decodes;
};

// Every progress reported, in order.
class RecordingLoadingScreen : public LoadingScreen {
 public:
  void progress(float done) override { shown.push_back(done); }
  std::vector<float> shown;
};

class RecordingNotifications : public NotificationService {
 public:
  void cancelAll() override;
  void registerChannel(const NotificationChannel& channel) override;
  int send(const Reminder& reminder, const std::string& channelId) override;
  std::vector<std::string> calls;
  std::map<std::string, NotificationChannel> channels;
  struct Scheduled {
    Reminder reminder;
    std::string channel;
  };
  std::vector<Scheduled> scheduled;
};

}  // namespace tess
