// The automation mode end to end on the build scene: every button and operation of the game
// is in reach (fuzz/automation_runner.h).
#include "automation_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tess::fuzz::runAutomationScript(data, size, "MainScene");
  return 0;
}
