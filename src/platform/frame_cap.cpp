/*
 * Measures each frame from the end of the previous wait and holds the loop until the target period
 * has passed. At 300 fps the period is 3.33 ms.
 */
#include "platform/frame_cap.h"

#include <thread>

namespace tess {

FrameCap::FrameCap(double targetFps) { setTarget(targetFps); }

void FrameCap::setTarget(double fps) { targetFps_ = fps > 0 ? fps : 0; }

double FrameCap::wait() {
  if (targetFps_ > 0) {
    auto deadline = frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / targetFps_));
    // Sleep most of the way (the scheduler may oversleep), then yield to the deadline.
    constexpr auto kSpinMargin = std::chrono::microseconds(500);
    auto now = Clock::now();
    // A late frame has its deadline behind it, so it neither sleeps nor yields.
    if (deadline - now > kSpinMargin) std::this_thread::sleep_for(deadline - now - kSpinMargin);
    while (Clock::now() < deadline) std::this_thread::yield();
  }
  auto now = Clock::now();
  double elapsed = std::chrono::duration<double>(now - frameStart_).count();
  // Restarting from the present, not the deadline, means a slow frame is not made up by rushing
  // later ones.
  frameStart_ = now;
  return elapsed;
}

}  // namespace tess
