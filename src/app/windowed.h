// The windowed game as a platform drives it: the desktop runs it in a blocking, capped frame
// loop; a browser hands its frames to the page's own loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "platform/desktop_services.h"

namespace tess {

class Automation;
class Runtime;
class ServiceOverlay;
class Window;

// What a platform's frame loop drives.
class WindowedLoop {
 public:
  virtual ~WindowedLoop() = default;
  // One frame of `dt` seconds (clamped), drawn and presented; false once the game is over.
  virtual bool step(double dt) = 0;
  // Automation commands for this game, each frame they run drawn as --script draws it.
  virtual Automation& automation() = 0;
  virtual Runtime& runtime() = 0;
};

struct WindowedPlatform {
  bool gles = false;  // an OpenGL ES 3.0 context (WebGL 2 in a browser)
  // The platform's services, drawn in `overlay`; empty: the desktop's.
  std::function<DesktopServices(ServiceOverlay& overlay, Window& window,
                                const std::string& dataDir)>
      services;
  // Takes the started game and runs its frames; empty: the desktop's capped loop. Returns the
  // exit status (a page's loop keeps the game and returns at once).
  std::function<int(std::shared_ptr<WindowedLoop> game)> loop;
};

int runWindowed(const AppOptions& options, const WindowedPlatform& platform);

}  // namespace tess
