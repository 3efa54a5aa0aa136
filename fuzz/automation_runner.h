// Runs fuzz input as an automation script against a game started afresh on one scene,
// checking what every answer must be. Each line of the input is a command; every line gets
// one answer (none for blank and comment lines) that is one line of UTF-8 JSON; nothing
// crashes or hangs. Frames past a small budget per input are counted but not run, so long
// runs cost nothing here (their bounds are tested elsewhere).
//
// The game is registered once; each input restarts the runtime in place (Runtime::restart:
// every object, the clock, the input, the log, the store and the services anew), which is
// what a fresh runtime per input gave at a fraction of its cost.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_setup.h"
#include "engine/automation.h"
#include "engine/runtime.h"
#include "fuzz_support.h"

namespace tess::fuzz {

inline RuntimeConfig freshGame() {
  RuntimeConfig config;
  config.randomSeed = 1;
  return config;
}

inline void runAutomationScript(const std::uint8_t* data, std::size_t size, const char* scene) {
  constexpr int kFramesRun = 120;
  constexpr int kMaxLines = 64;
  constexpr int kInputsPerGame = 64;
  static Runtime* rt = [] {
    auto* made = new Runtime(freshGame());  // lives as long as the fuzzer
    registerGame(*made);
    return made;
  }();
  static int played = kInputsPerGame;
  static const bool fresh = std::getenv("TESS_FUZZ_FRESH") != nullptr;
  if (fresh || ++played > kInputsPerGame || rt->quitRequested() || rt->sceneName() != scene) {
    rt->restart(scene, freshGame());
    played = 0;
  }
  Automation au(*rt, 1.f / 60.f);
  int frames = 0;
  au.setFrameRunner([&] {
    if (frames++ < kFramesRun) rt->frame(1.f / 60.f);
  });
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 0; n < kMaxLines && std::getline(in, line); ++n) {
    const std::string answer = au.execute(line);
    FUZZ_CHECK(isUtf8(answer));
    FUZZ_CHECK(answer.find('\n') == std::string::npos);
    if (!answer.empty()) FUZZ_CHECK(answer.front() == '{' && JsonSyntax::valid(answer));
  }
}

}  // namespace tess::fuzz
