// Runs fuzz input as an automation script against a fresh game on one scene, checking what
// every answer must be. Each line of the input is a command; every line gets one answer
// (none for blank and comment lines) that is one line of UTF-8 JSON; nothing crashes or
// hangs. Frames past a small budget per input are counted but not run, so long runs cost
// nothing here (their bounds are tested elsewhere).
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "app/game_setup.h"
#include "engine/automation.h"
#include "engine/runtime.h"
#include "fuzz_support.h"

namespace tess::fuzz {

inline void runAutomationScript(const std::uint8_t* data, std::size_t size, const char* scene) {
  constexpr int kFramesRun = 120;
  constexpr int kMaxLines = 64;
  RuntimeConfig config;
  config.randomSeed = 1;
  Runtime rt(std::move(config));
  registerGame(rt);
  rt.loadSceneNow(scene);
  Automation au(rt, 1.f / 60.f);
  int frames = 0;
  au.setFrameRunner([&] {
    if (frames++ < kFramesRun) rt.frame(1.f / 60.f);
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
