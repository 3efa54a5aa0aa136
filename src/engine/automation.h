// The automation mode: one command per line in, one line of JSON out. Tests, benchmarks
// and scripts drive the game headless through it (the README lists the commands).
#pragma once

#include <functional>
#include <string>

namespace tess {

class Runtime;
class Object;

class Automation {
 public:
  Automation(Runtime& rt, float frameTime) : rt_(rt), dt_(frameTime) {}
  // The answer to one line, or "" for a blank or comment line.
  std::string execute(const std::string& line);
  // One object as the JSON record that dump, find and tagged use.
  std::string record(const Object& o) const;
  void runFrames(int n);

  // The windowed game runs each frame with drawing and presenting; headless, a frame is
  // just the runtime's.
  void setFrameRunner(std::function<void()> runOneFrame) { runFrame_ = std::move(runOneFrame); }
  // Saves the next drawn frame to a PNG file; returns "" or what went wrong. Without one,
  // `screenshot` answers that it needs a window.
  using ScreenshotFn = std::function<std::string(const std::string& path)>;
  void setScreenshotHandler(ScreenshotFn fn) { screenshot_ = std::move(fn); }

 private:
  Runtime& rt_;
  float dt_;
  std::function<void()> runFrame_;
  ScreenshotFn screenshot_;
};

}  // namespace tess
