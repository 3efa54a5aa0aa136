// The automation mode: one command per line in, one line of JSON out. Tests, benchmarks
// and scripts drive the game headless through it (the README lists the commands).
//
// Promises:
//  - every line gets exactly one answer (or "" for a blank or comment line), valid UTF-8
//    JSON, and a bad line never stops the run;
//  - every number from outside is checked (finite, in range) and extra words are an error;
//  - no command runs more than kMaxFramesPerCommand frames;
//  - a store write that the store refused is answered with an error.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tess {

class Runtime;
class Object;

class Automation {
 public:
  // The longest run one `advance` or `frames` may ask for.
  static constexpr int kMaxFramesPerCommand = 100000;
  // The frame time bounds a caller may give (the command line checks them).
  static constexpr double kMinFrameTime = 1e-4, kMaxFrameTime = 1.0;

  Automation(Runtime& rt, float frameTime);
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

  // What the command functions work on.
  Runtime& runtime() { return rt_; }
  float frameTime() const { return dt_; }
  const ScreenshotFn& screenshotHandler() const { return screenshot_; }

 private:
  Runtime& rt_;
  float dt_;
  std::function<void()> runFrame_;
  ScreenshotFn screenshot_;
};

}  // namespace tess
