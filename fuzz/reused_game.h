// One game serves many inputs: registered once, restarted in place (Runtime::restart: every
// object, the clock, the input, the log, the store and the services anew) every
// `inputsPerGame` inputs, or at once when an input left the game in a state the next must not
// meet. TESS_FUZZ_FRESH=1 restarts it before every input, as when replaying a finding alone.
#pragma once

#include <cstdlib>
#include <string>

#include "app/game_setup.h"
#include "engine/runtime.h"

namespace tess::fuzz {

class ReusedGame {
 public:
  using Config = RuntimeConfig (*)();

  ReusedGame(Config config, int inputsPerGame)
      : config_(config),
        inputsPerGame_(inputsPerGame),
        played_(inputsPerGame),
        fresh_(std::getenv("TESS_FUZZ_FRESH") != nullptr),
        rt_(new Runtime(config())) {  // lives as long as the fuzzer
    registerGame(*rt_);
  }

  Runtime& runtime() { return *rt_; }

  // Before each input: restarts the game on `scene` when its inputs are used up or `now`.
  // True when it did.
  bool startInput(const std::string& scene, bool now = false) {
    if (!fresh_ && !now && ++played_ <= inputsPerGame_) return false;
    rt_->restart(scene, config_());
    played_ = 0;
    return true;
  }

 private:
  Config config_;
  int inputsPerGame_;
  int played_;
  bool fresh_;
  Runtime* rt_;
};

}  // namespace tess::fuzz
