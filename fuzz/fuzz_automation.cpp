// The automation mode end to end on the small demo scene (fuzz/automation_runner.h).
#include "automation_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tess::fuzz::runAutomationScript(data, size, "Demo");
  return 0;
}
