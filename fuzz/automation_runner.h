// Runs fuzz input as an automation script against a game started afresh on one scene,
// checking what every answer must be. Each line of the input is a command; every line gets
// one answer (none for blank and comment lines) that is one line of UTF-8 JSON; nothing
// crashes or hangs.
//
// Frames cost the most, so an input gets a budget of them (frames past it are counted but
// not run; long runs' bounds are tested elsewhere). Each command's first frames run at the
// frame rate, exactly as the game runs them; a longer wait is run in frames of a tenth of
// a second (a slow frame rate the game must bear anyway), so that the budget reaches the
// timers and rests of a few seconds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/automation.h"
#include "engine/runtime.h"
#include "fuzz_support.h"
#include "reused_game.h"

namespace tess::fuzz {

inline RuntimeConfig freshGame() {
  RuntimeConfig config;
  config.randomSeed = 1;
  return config;
}

// Runs the frames the commands ask for, within the input's budget.
class FrameBudget {
 public:
  static constexpr float kFrame = 1.f / 60.f;
  static constexpr int kFramesPerInput = 12;
  static constexpr int kFramesAtRate = 1;  // of each command
  static constexpr float kLongFrame = 0.1f;

  explicit FrameBudget(Runtime& rt) : rt_(rt) {}

  void startCommand() {
    flush();
    ofCommand_ = 0;
  }
  // One frame asked for.
  void frame() {
    if (++ofCommand_ <= kFramesAtRate) return run(kFrame);
    waiting_ += kFrame;
    if (waiting_ + kFrame / 2 >= kLongFrame) flush();
  }
  // Once spent, the input's further lines would run without frames: they are not run.
  bool spent() const { return run_ >= kFramesPerInput; }
  // The wait still owed when the command ends.
  void flush() {
    if (waiting_ > 0) run(waiting_);
    waiting_ = 0;
  }

 private:
  void run(float dt) {
    if (run_++ < kFramesPerInput) rt_.frame(dt);
  }

  Runtime& rt_;
  int run_ = 0;
  int ofCommand_ = 0;
  float waiting_ = 0;
};

inline void runAutomationScript(const std::uint8_t* data, std::size_t size, const char* scene) {
  constexpr int kMaxLines = 64;
  constexpr int kInputsPerGame = 64;
  static ReusedGame game(freshGame, kInputsPerGame);
  Runtime& rt = game.runtime();
  game.startInput(scene, rt.quitRequested() || rt.sceneName() != scene);
  Automation au(rt, FrameBudget::kFrame);
  FrameBudget frames(rt);
  au.setFrameRunner([&] { frames.frame(); });
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 0; n < kMaxLines && !frames.spent() && std::getline(in, line); ++n) {
    frames.startCommand();
    const std::string answer = au.execute(line);
    FUZZ_CHECK(isUtf8(answer));
    FUZZ_CHECK(answer.find('\n') == std::string::npos);
    if (!answer.empty()) FUZZ_CHECK(answer.front() == '{' && JsonSyntax::valid(answer));
  }
}

}  // namespace tess::fuzz
