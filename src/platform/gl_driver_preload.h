// A head start for the window's GL context: the system's Mesa driver (tens of megabytes with
// the compiler it links, every symbol bound as it loads) is loaded on a worker thread while
// SDL connects to the display. The context then finds it loaded and only sets it up. Nothing
// else changes: where there is no such driver nothing is loaded, and GL picks its driver as
// always (Mesa's drivers are one library under many names, so any of them is the one loaded).
#pragma once

#include <string>
#include <thread>

namespace tess {

class GlDriverPreload {
 public:
  GlDriverPreload();
  ~GlDriverPreload();  // waits for the load to end
  GlDriverPreload(const GlDriverPreload&) = delete;
  GlDriverPreload& operator=(const GlDriverPreload&) = delete;

  // The driver file looked for: in LIBGL_DRIVERS_PATH's first folder when it is set, else in
  // "dri" beside the folder SDL was loaded from; "" when neither is known.
  static std::string driverPath();

 private:
  std::thread thread_;
};

}  // namespace tess
