// A called operation acts as its button does: the same spawns, made by pressing the
// catalogue buttons or by `call GameManager.CreateBricks`, end in the same scene.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/automation.h"
#include "engine/runtime.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;

// A build scene of its own, so that two ways of playing can be compared side by side.
struct Session {
  static RuntimeConfig config() {
    RuntimeConfig c;
    c.randomSeed = 777;
    return c;
  }
  Runtime rt{config()};
  std::shared_ptr<const GameContent> content = registerContent(rt);
  Automation au{rt, kFrame};
  Session() {
    rt.loadSceneNow("MainScene");
    rt.frame(kFrame);
  }
  void run(const std::string& line) {
    std::string answer = au.execute(line);
    ASSERT_EQ(answer, "{\"ok\":true}") << line;
  }
};

// A step of play: spawn a kind, or press a button by name.
struct Step {
  int kind = 0;       // > 0: spawn this kind
  std::string press;  // otherwise: press this button
};

struct CallCase {
  const char* name;
  std::vector<Step> steps;
};
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class CalledSpawns : public ::testing::TestWithParam<CallCase> {};

TEST_P(CalledSpawns, EndInTheSameSceneAsPressedOnes) {
  Session pressed, called;
  for (const Step& step : GetParam().steps) {
    if (step.kind == 0) {
      pressed.run("press " + step.press);
      called.run("press " + step.press);
      continue;
    }
    // Both open the catalogue; then the button's press takes two frames (down, up with
    // the click) and the call one idle frame and one with the call, so the clocks agree.
    pressed.run("press btnBricks");
    called.run("press btnBricks");
    pressed.run("press button" + std::to_string(step.kind));
    called.run("frames 1");
    called.run("call GameManager.CreateBricks " + std::to_string(step.kind));
  }
  pressed.run("advance 3");
  called.run("advance 3");
  EXPECT_EQ(called.au.execute("dump"), pressed.au.execute("dump"));
  EXPECT_EQ(called.au.execute("tagged selected"), pressed.au.execute("tagged selected"));
}

INSTANTIATE_TEST_SUITE_P(
    Builds, CalledSpawns,
    ::testing::Values(CallCase{"a spawn replaced by the next", {{1}, {1}}},
                      CallCase{"a spawn moved, then another", {{5}, {0, "ButtonForward"}, {12}}},
                      CallCase{"a copy stacked, then a spawn", {{3}, {0, "ButtonCopy"}, {2}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace tess
