// Holds a loop to a target frame rate by sleeping away what is left of each frame's budget.
// Sleeps undershoot rather than overshoot, so a cap of 300 fps gives close to 300.
#pragma once

#include <chrono>

namespace tess {

class FrameCap {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameCap(double targetFps = 300);

  void setTarget(double fps);  // fps <= 0: no cap
  double target() const { return targetFps_; }

  // Call once per frame after presenting: waits until the frame's time is up, then starts
  // the next frame's budget. Returns the seconds since the previous call.
  double wait();

 private:
  double targetFps_ = 0;
  Clock::time_point frameStart_ = Clock::now();
};

}  // namespace tess
