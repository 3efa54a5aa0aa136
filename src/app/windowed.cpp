// The windowed game: an SDL window, the runtime's frame loop capped at the frame rate the
// scene asks for, drawing, sound, and the optional screenshot or script.
#include "app/windowed.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iostream>

#include "app/app_options.h"
#include "app/game_setup.h"
#include "app/store.h"
#include "app/store_notice.h"
#include "content/app_icon.h"
#include "content/brick_meshes.h"
#include "content/deployment.h"
#include "content/scenes/loading_picture.h"
#include "content/scenes/main_scene_render.h"
#include "content/sounds.h"
#include "engine/automation.h"
#include "engine/runtime.h"
#include "game/shell/graphics_quality.h"
#include "platform/build_pictures.h"
#include "platform/capture.h"
#include "platform/desktop_services.h"
#include "platform/frame_cap.h"
#include "platform/loading_screen.h"
#include "platform/renderer.h"
#include "platform/sdl_audio_device.h"
#include "platform/ui_renderer.h"
#include "platform/window.h"
#include "platform/worker_threads.h"

namespace tess {

namespace {

constexpr int kWindowIconSize = 64;

class WindowedGame final : public WindowedLoop {
 public:
  WindowedGame(const AppOptions& options, std::unique_ptr<Window> window,
               const WindowedPlatform& platform)
      : options_(options),
        platform_(platform),
        window_(std::move(window)),
        ui_(scene_.meshDrawer()) {}

  bool init(std::string* error) {
    if (!scene_.ok() || !ui_.ok()) {
      *error = "the renderer could not start";
      return false;
    }
    audio_ = std::make_shared<SdlAudioDevice>();
    RuntimeConfig config;
    config.audio = audio_;
    config.screenWidth = window_->drawableWidth();
    config.screenHeight = window_->drawableHeight();
    config.logToStderr = true;
    desktop_ = platform_.services ? platform_.services(overlay_, *window_, options_.dataDir)
                                  : makeDesktopServices(overlay_, *window_, options_.dataDir);
    // Saved builds' pictures are drawn as the window draws the scene.
    desktop_.services.pictures = std::make_shared<DesktopBuildPictures>(scene_);
    config.services = desktop_.services;
    rt_ = startGame(options_, std::move(config), error);
    if (!rt_) {
      refused_ = true;
      return false;
    }
    desktop_.notifications->useStore(&rt_->settings());
    // A big build being made shows the loading screen, its bar as far as the making has come.
    auto loading = std::make_shared<LoadingPicture>(LoadingPicture::brickIconIn(rt_->meshes()));
    rt_->services().loading = std::make_shared<WindowLoadingScreen>(
        *window_, scene_, ui_, rt_->meshes(),
        [loading](float done, int w, int h) { return loading->at(done, w, h); });
    content::addStudDrawingMeshes(rt_->meshes());
    scene_.setStuds(content::studDrawing(rt_->meshes()));
    return true;
  }

  // The command line asked for what cannot be (an unknown scene or build), as opposed to a
  // window or renderer that would not start.
  bool refused() const { return refused_; }

  int run() {
    if (!options_.script.empty()) return runScript();
    FrameCap cap(rt_->targetFrameRate());
    double dt = 1.0 / 60.0;
    while (step(dt)) {
      cap.setTarget(rt_->targetFrameRate());
      dt = cap.wait();
    }
    return exitStatus_;
  }

  bool step(double dt) override {
    if (quit_ || rt_->quitRequested()) return false;
    // A stall (a dragged window, a slow disk) must not turn into a physics jump.
    frame(float(std::clamp(dt, 0.0, 0.1)));
    if (!options_.screenshot.empty() && rt_->time() >= options_.after) {
      if (!savedShot_) std::cerr << "tessellon: could not save " << shotError_ << "\n";
      exitStatus_ = savedShot_ ? 0 : 1;
      return false;
    }
    return !quit_ && !rt_->quitRequested();
  }

  Automation& automation() override {
    if (!automation_) automation_ = makeAutomation();
    return *automation_;
  }

  Runtime& runtime() override { return *rt_; }

 private:
  // Commands from a file, each frame drawn, at the fixed frame time of --dt.
  int runScript() {
    std::ifstream in;
    if (!openScript(options_.script, in)) return 2;
    return answerCommands(automation(), in, [this] { return quit_ || rt_->quitRequested(); });
  }

  std::unique_ptr<Automation> makeAutomation() {
    auto automation = std::make_unique<Automation>(*rt_, options_.dt);
    automation->setFrameRunner([this] { frame(options_.dt); });
    automation->setScreenshotHandler([this](const std::string& path) {
      shotPath_ = path;
      frame(options_.dt);
      shotPath_.clear();
      return savedShot_ ? std::string() : "could not save " + shotError_;
    });
    return automation;
  }

  void frame(float dt) {
    auto started = std::chrono::steady_clock::now();
    // The audio device opens after the first picture: a sound the first frame plays opens
    // it there and then, and a run that ends with its first picture never opens it.
    if (framesStarted_++ > 0) audio_->open();
    for (const WindowEvent& e : window_->poll()) {
      if (serviceTakes(e)) continue;
      switch (e.type) {
        case WindowEvent::Type::Quit:
          quit_ = true;
          break;
        case WindowEvent::Type::Resize:
          rt_->setScreenSize(e.width, e.height);
          break;
        case WindowEvent::Type::Key:
          rt_->input().queueKey(e.key, e.modifiers);
          break;
        case WindowEvent::Type::KeyUp:
          rt_->input().queueKeyUp(e.key);
          break;
        case WindowEvent::Type::SecondaryDown:
        case WindowEvent::Type::SecondaryUp:
          rt_->input().queueMove(e.pointer, e.position);
          rt_->input().queueSecondary(e.type == WindowEvent::Type::SecondaryDown);
          break;
        case WindowEvent::Type::Wheel:
          rt_->input().queueWheel(e.wheel);
          break;
        case WindowEvent::Type::PointerDown:
          rt_->input().queuePointer(e.pointer, e.position, true);
          break;
        case WindowEvent::Type::PointerUp:
          rt_->input().queuePointer(e.pointer, e.position, false);
          break;
        case WindowEvent::Type::PointerMove:
          rt_->input().queueMove(e.pointer, e.position);
          break;
      }
    }
    int w = window_->drawableWidth(), h = window_->drawableHeight();
    if (w != rt_->screenWidth() || h != rt_->screenHeight()) rt_->setScreenSize(w, h);
    if (rt_->time() >= nextReminderCheck_) {
      desktop_.notifications->poll();
      nextReminderCheck_ = rt_->time() + 1;
    }
    // A scripted back key reaches a service's sheet as the real one does.
    if (overlay_.modal() && rt_->input().takeQueuedKey(Key::Back)) overlay_.closeTop();
    configureRenderer();
    rt_->frame(dt, [&] {
      FrameView view = rt_->frameView();
      if (const std::string& notice = rt_->settings().notice();
          !notice.empty() && rt_->time() < kStoreNoticeSeconds) {
        addStoreNotice(view, notice);
      }
      // Notes are timed on the wall clock, as the reminder that raises them.
      overlay_.appendDraws(view.ui, w, h, desktop_.services.now());
      ui_.prepare(view);  // new letters and sizes are made while the scene is drawn
      scene_.draw(view, rt_->meshes(), w, h);
      ui_.draw(view, rt_->meshes(), w, h);
      std::string path = !shotPath_.empty() ? shotPath_
                         : (!options_.screenshot.empty() && rt_->time() >= options_.after)
                             ? options_.screenshot
                             : std::string();
      if (!path.empty()) savedShot_ = savePng(path, captureFrame(w, h), &shotError_);
    });
    if (quality_.timesThisFrame(rt_->settings())) window_->finishDrawing();
    window_->present();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    quality_.frameTook(rt_->settings(), took.count());
  }

  // The stored quality, and what the renderer should know of the game's meshes: the plate's
  // tiles read as one surface, and the ground around it reaches the horizon.
  void configureRenderer() {
    scene_.setQuality(quality_.high(rt_->settings()) ? RenderQuality::High : RenderQuality::Low);
    const MeshLibrary& meshes = rt_->meshes();
    MeshId tile = meshes.find(std::string(content::kGroundTileMeshName));
    MeshId horizon = meshes.find(std::string(kHorizonMeshName));
    // Sent again only when the tile's mesh id changes; seamless_ remembers the last one sent.
    if (tile != seamless_) scene_.setSeamless({seamless_ = tile});
    scene_.setHorizon(horizon);
  }

  // While a service's sheet is open (an interstitial, the share sheet) it takes the pointer
  // and the back key, as the real services' screens would.
  bool serviceTakes(const WindowEvent& e) {
    if (!overlay_.modal()) return false;
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    switch (e.type) {
      case WindowEvent::Type::PointerDown:
        return overlay_.pointer(e.position, true, w, h);
      case WindowEvent::Type::PointerUp:
        return overlay_.pointer(e.position, false, w, h);
      case WindowEvent::Type::Key:
        if (e.key != Key::Back) return false;
        overlay_.closeTop();
        return true;
      default:
        return false;
    }
  }

  const AppOptions& options_;
  const WindowedPlatform platform_;
  std::unique_ptr<Window> window_;
  ServiceOverlay overlay_;
  DesktopServices desktop_;
  double nextReminderCheck_ = 0;
  SceneRenderer scene_;
  UiRenderer ui_;
  std::shared_ptr<SdlAudioDevice> audio_;
  std::unique_ptr<Runtime> rt_;
  QualityChooser quality_;
  MeshId seamless_ = kNoMesh;
  std::string shotPath_;
  bool savedShot_ = false;
  int framesStarted_ = 0;
  std::string shotError_;
  bool quit_ = false;
  bool refused_ = false;
  int exitStatus_ = 0;
  std::unique_ptr<Automation> automation_;
};

}  // namespace

int printNotifications(const AppOptions& options) {
  Log log;
  auto store = openStore(options.dataDir, &log);
  std::cout << describeReminderSchedule(*store, wallClockSeconds());
  return 0;
}

int runWindowed(const AppOptions& options, const WindowedPlatform& platform) {
  WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  config.appId = deployment::kAppId;
  config.gles = platform.gles;
  // While the window opens, a worker draws the icon (set as soon as both are done) and
  // synthesizes the sound clips, made once on first use, that the game's content asks for.
  auto icon = std::async(
      kWorkerThreads ? std::launch::async | std::launch::deferred : std::launch::deferred, [] {
        content::soundClipNames();
        return content::renderAppIcon(kWindowIconSize);
      });
  std::string error;
  auto window = Window::open(config, &error);
  const content::IconImage image = icon.get();
  if (window) window->setIcon(image.size, image.rgba);
  if (!window) {
    std::cerr << "tessellon: cannot open a window: " << error << "\n"
              << "(no display? try --headless, or xvfb-run)\n";
    return 1;
  }
  auto game = std::make_shared<WindowedGame>(options, std::move(window), platform);
  if (!game->init(&error)) {
    std::cerr << "tessellon: " << error << "\n";
    return game->refused() ? 2 : 1;
  }
  return platform.loop ? platform.loop(game) : game->run();
}

}  // namespace tess
