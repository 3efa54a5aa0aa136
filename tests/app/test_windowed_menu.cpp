// The menu in a real window, as a new user meets it: the consent panel first, then the menu
// behind it once agreed, and Play leads to the build scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/game_content.h"
#include "engine/runtime.h"
#include "platform/capture.h"

namespace tess {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb centreOf(const Picture& p, const Rect& r) {
  int x = int(r.x + r.w / 2), y = int(r.y + r.h / 2);
  const std::uint8_t* px = &p.rgba[std::size_t((y * p.width + x) * 4)];
  return {px[0], px[1], px[2]};
}

// Where a control of the menu sits, from the same scene headless.
Rect rectOf(const std::string& scene, const std::string& name) {
  Runtime rt;
  registerContent(rt);
  rt.loadSceneNow(scene);
  rt.frame(1.f / 60.f);
  Object* o = rt.find(name);
  if (!o)
    for (Object* any : rt.allIncludingInactive())
      if (any->name() == name) o = any;
  return o ? rt.screenRect(*o) : Rect{};
}

TEST(WindowedMenu, FirstLaunchAsksForConsentThenTheMenuPlaysIntoTheBuildScene) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tessellon-menu-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path script = dir / "script.txt", consent = dir / "consent.png", menu = dir / "menu.png";
  std::ofstream(script) << "frames 20\nscreenshot \"" << consent.string() << "\"\n"
                        << "press btnAgree\nframes 20\nscreenshot \"" << menu.string() << "\"\n"
                        << "press btnStart\nadvance 1.2\nscene\n";
  std::string cmd = std::string(TESSELLON_BINARY) + " --data-dir \"" + dir.string() +
                    "\" --script \"" + script.string() + "\" 2>/dev/null";
  FILE* out = popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string answers;
  char buf[512];
  while (std::fgets(buf, sizeof buf, out)) answers += buf;
  ASSERT_EQ(pclose(out), 0);
  EXPECT_NE(answers.find("{\"scene\":\"MainScene\"}"), std::string::npos) << answers;

  auto first = loadPng(consent.string()), second = loadPng(menu.string());
  ASSERT_TRUE(first && second);
  Rect agree = rectOf("LoginScene", "btnAgree"), play = rectOf("LoginScene", "btnStart");
  ASSERT_GT(agree.w, 0);
  ASSERT_GT(play.w, 0);
  // The agree button, green (0.3, 0.75, 0.45), shows at first launch...
  Rgb a = centreOf(*first, {agree.x + 8, agree.y, 0, agree.h});
  EXPECT_NEAR(a.r, 77, 10);
  EXPECT_NEAR(a.g, 191, 10);
  EXPECT_NEAR(a.b, 115, 10);
  // ...and is gone once agreed, when Play (0.98, 0.62, 0.16) shows undimmed.
  Rgb gone = centreOf(*second, {agree.x + 8, agree.y, 0, agree.h});
  EXPECT_FALSE(std::abs(gone.r - 77) < 10 && std::abs(gone.g - 191) < 10 &&
               std::abs(gone.b - 115) < 10);
  Rgb p = centreOf(*second, {play.x + 12, play.y, 0, play.h});
  EXPECT_NEAR(p.r, 250, 10);
  EXPECT_NEAR(p.g, 158, 10);
  EXPECT_NEAR(p.b, 41, 10);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tess
