// The monkey plays the whole app from its menu, checking after every step that at most one
// object is the selection, every position is finite, no brick is below the plate and every
// listed build still opens whole. In the suite it plays a fixed seed for 10,000 steps;
// scripts/soak runs it for as long as asked:
//   TESS_MONKEY_SEED     the seed (default 8, whose game reaches every button)
//   TESS_MONKEY_STEPS    steps to play (default 10000; 0 with SECONDS: no step limit)
//   TESS_MONKEY_SECONDS  play until this much wall time has passed (default: no limit)
//   TESS_MONKEY_STRICT_PLATE=0  a brick sunk into the plate is counted, not a failure
//   TESS_MONKEY_STRICT_FENCE=0  a brick through a fence is counted, not a failure
//   TESS_MONKEY_STRICT_REST=0   a brick frozen reaching into a fence is counted, not a failure
//   TESS_MONKEY_TRACE=1  every command, its answer and the bricks after it, on standard error
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "monkey.h"
#include "temp_folder.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

std::optional<double> fromEnvironment(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(v, &end);
  if (*end || !(d >= 0))
    throw std::invalid_argument(std::string(name) + " is not a number >= 0: " + v);
  return d;
}

TEST(Monkey, PlaysWithoutBreakingWhatAlwaysHolds) {
  const auto seed = std::uint32_t(fromEnvironment("TESS_MONKEY_SEED").value_or(8));
  const auto seconds = fromEnvironment("TESS_MONKEY_SECONDS");
  const long steps = long(fromEnvironment("TESS_MONKEY_STEPS").value_or(seconds ? 0 : 10000));
  constexpr long kOpenBuildsEvery = 2500;
  std::printf("monkey seed %u, %s\n", seed,
              seconds ? (std::to_string(*seconds) + " s").c_str()
                      : (std::to_string(steps) + " steps").c_str());
  std::fflush(stdout);

  TempFolder folder;
  Monkey::Rules rules;
  // Strict by default: a brick below the plate, through a fence or frozen reaching into one
  // fails the run (TESS_MONKEY_STRICT_PLATE=0, _FENCE=0, _REST=0 only count them).
  rules.strictPlate = fromEnvironment("TESS_MONKEY_STRICT_PLATE").value_or(1) != 0;
  rules.strictFence = fromEnvironment("TESS_MONKEY_STRICT_FENCE").value_or(1) != 0;
  rules.strictRest = fromEnvironment("TESS_MONKEY_STRICT_REST").value_or(1) != 0;
  Monkey monkey(seed, folder.path().string(), rules);
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  auto fail = [&](long step, const std::string& what) {
    FAIL() << "monkey seed " << seed << ", step " << step << ": " << what << "\nlast commands:\n"
           << monkey.trail() << "replay: TESS_MONKEY_SEED=" << seed << " TESS_MONKEY_STEPS=" << step
           << " build/ci/tests/game/test_monkey";
  };
  long step = 0;
  double lastReport = 0;
  while ((steps == 0 || step < steps) && (!seconds || elapsed() < *seconds)) {
    ++step;
    try {
      monkey.step();
    } catch (const std::exception& e) {
      return fail(step, std::string("a step threw: ") + e.what());
    }
    if (std::string broken = monkey.check(); !broken.empty()) return fail(step, broken);
    if (step % kOpenBuildsEvery == 0) {
      if (std::string broken = monkey.openEveryListedBuild(); !broken.empty())
        return fail(step, broken);
      if (seconds && elapsed() >= lastReport + 60) {  // a long run says how far it has come
        lastReport = elapsed();
        std::printf("  %ld steps, %.0f s\n", step, lastReport);
        std::fflush(stdout);
      }
    }
  }
  if (std::string broken = monkey.openEveryListedBuild(); !broken.empty())
    return fail(step, broken);

  const Monkey::Counts& c = monkey.counts();
  std::printf(
      "monkey seed %u: %ld steps, %.1f s, %llu frames, %ld app starts, %ld builds opened, at most "
      "%zu bricks\n",
      seed, step, elapsed(), monkey.framesRun(), c.restarts + 1, c.buildsOpened, c.mostBricks);
  for (const auto& [what, n] :
       {std::pair{"sunk into the plate", &c.sunk}, std::pair{"through a fence", &c.offBoard},
        std::pair{"frozen reaching into a fence", &c.frozenInFence}})
    if (n->steps)
      std::printf("  known fault, a brick %s after %ld steps; the first at %s\n", what, n->steps,
                  n->first.c_str());
  for (const auto& [action, n] : c.actions) std::printf("  %-12s %ld\n", action.c_str(), n);
  for (const auto& [command, n] : c.errors)
    std::printf("  %ld error answers to %s\n", n, command.c_str());
  for (const auto& [scene, n] : c.stepsIn) std::printf("  in %-9s %ld\n", scene.c_str(), n);
  RecordProperty("seed", int(seed));
  RecordProperty("steps", int(step));
  std::string neverPressed;
  long pressed = 0;
  for (const auto& [button, n] : c.buttons) {
    if (n)
      ++pressed;
    else
      neverPressed += " " + button;
  }
  std::printf("  pressed %ld of the %zu buttons shown;%s%s\n", pressed, c.buttons.size(),
              neverPressed.empty() ? " every one" : " never:", neverPressed.c_str());
  const bool suiteGame =
      !std::getenv("TESS_MONKEY_SEED") && !std::getenv("TESS_MONKEY_STEPS") && !seconds;
  if (suiteGame) {  // known to reach this far
    EXPECT_GE(double(pressed), 0.95 * double(c.buttons.size())) << "never pressed:" << neverPressed;
    EXPECT_GT(c.buildsOpened, 0) << "the monkey never saved a build: its game is too narrow";
    EXPECT_GT(c.mostBricks, 3u) << "the monkey never built anything";
  }
}

}  // namespace
}  // namespace tess
