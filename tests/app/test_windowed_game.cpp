// The windowed game end to end: the real binary draws a scene in a window, saves what it
// shows, and the picture has the backdrop, a body and a button where the scene puts them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_setup.h"
#include "content/scenes/demo_scene.h"
#include "engine/automation.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "platform/capture.h"
#include "store/store_test_helpers.h"

namespace tess {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixel(const Picture& p, Vec2 at) {
  int x = int(at.x), y = int(at.y);
  const std::uint8_t* px = &p.rgba[std::size_t((y * p.width + x) * 4)];
  return {px[0], px[1], px[2]};
}

TEST(WindowedGame, ShowsTheBackdropABodyAndAButtonWhereTheSceneHasThem) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  fs::path dir = fs::temp_directory_path() / ("tessellon-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path script = dir / "script.txt", shot = dir / "shot.png";
  std::ofstream(script) << "frames 90\nscreenshot \"" << shot.string() << "\"\n";
  std::string cmd = std::string(TESSELLON_BINARY) + " --scene Demo --data-dir \"" + dir.string() +
                    "\" --script \"" + script.string() + "\" > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto picture = loadPng(shot.string());
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 1280);
  ASSERT_EQ(picture->height, 720);

  // The same scene headless tells where things are.
  Runtime rt;
  registerDemoScene(rt);
  rt.loadSceneNow("Demo");
  for (int i = 0; i < 90; ++i) rt.frame(1.f / 60.f);
  Camera* cam = rt.mainCamera();
  ASSERT_NE(cam, nullptr);

  Rgb sky = pixel(*picture, {8, 8});  // backdrop colour (0.55, 0.75, 0.95), drawn unlit
  EXPECT_NEAR(sky.r, 140, 3);
  EXPECT_NEAR(sky.g, 191, 3);
  EXPECT_NEAR(sky.b, 242, 3);

  Object* red = rt.find("Box0");  // material colour (0.9, 0.2, 0.2), lit
  ASSERT_NE(red, nullptr);
  Vec3 s = cam->worldToScreen(red->position());
  Rgb box = pixel(*picture, {s.x, s.y});
  EXPECT_GT(box.r, 120);
  EXPECT_GT(box.r, 2 * box.g);
  EXPECT_GT(box.r, 2 * box.b);

  Object* button = rt.find("ButtonSpawn");  // (0.98, 0.6, 0.15), beside its label
  ASSERT_NE(button, nullptr);
  Rect r = rt.screenRect(*button);
  Rgb b = pixel(*picture, {r.x + 12, r.y + r.h / 2});
  EXPECT_NEAR(b.r, 250, 8);
  EXPECT_NEAR(b.g, 153, 8);
  EXPECT_NEAR(b.b, 38, 8);
  fs::remove_all(dir);
}

// `--screenshot` either writes the whole picture or exits non-zero saying why; a link at the
// target is replaced, never followed.
TEST(WindowedGame, AScreenshotIsWrittenWholeOrTheRunFailsSayingWhy) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  TempFolder work;
  const fs::path kept = work.path() / "kept.png", elsewhere = work.path() / "elsewhere";
  writeBytes(kept, 0, 5, 'o');
  writeBytes(elsewhere, 0, 5, 'e');
  fs::create_symlink(elsewhere, work.path() / "link.png");
  struct Case {
    const char* name;
    std::string target;
    const char* limits;  // shell lines before the run
    bool written;
  } cases[] = {
      {"a device", "/dev/full", "", false},
      {"a missing folder", (work.path() / "missing" / "x.png").string(), "", false},
      // A full disk: the file size limit fails the write as ENOSPC would.
      {"a disk that fills", kept.string(), "trap '' XFSZ; ulimit -f 16;", false},
      {"a link", (work.path() / "link.png").string(), "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path err = work.path() / "stderr.txt";
    std::string cmd = std::string(c.limits) + " exec " + TESSELLON_BINARY +
                      " --scene Demo --after 0 --data-dir '" + (work.path() / "data").string() +
                      "' --screenshot '" + c.target + "' > /dev/null 2> '" + err.string() + "'";
    int status = std::system(("sh -c \"" + cmd + "\"").c_str());
    if (c.written) {
      EXPECT_EQ(status, 0) << readBytes(err);
      EXPECT_FALSE(fs::is_symlink(c.target));
      EXPECT_TRUE(loadPng(c.target));
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
      EXPECT_NE(readBytes(err).find("could not save " + c.target + ": "), std::string::npos)
          << readBytes(err);
    }
  }
  EXPECT_EQ(readBytes(kept), "ooooo");
  EXPECT_EQ(readBytes(elsewhere), "eeeee");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(work.path())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"data", "elsewhere", "kept.png", "link.png", "stderr.txt"}));
}

// With a data folder that refuses writes the window tells the player, at the top, that
// progress cannot be saved; the notice goes after its first seconds.
TEST(WindowedGame, TellsThePlayerOnceWhenProgressCannotBeSaved) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  TempFolder work;
  const fs::path data = work.path() / "data";
  fs::create_directories(data);
  Unwritable lock(data);
  if (!lock.ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
  struct Shot {
    const char* script;
    bool noticeShown;
  };
  for (Shot s : {Shot{"frames 2", true}, Shot{"frames 20", false}}) {
    SCOPED_TRACE(s.script);
    const fs::path script = work.path() / "script.txt", shot = work.path() / "shot.png";
    std::ofstream(script) << s.script << "\nscreenshot \"" << shot.string() << "\"\n";
    std::string cmd = std::string(TESSELLON_BINARY) + " --scene Demo --dt 0.5 --data-dir \"" +
                      data.string() + "\" --script \"" + script.string() + "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto picture = loadPng(shot.string());
    ASSERT_TRUE(picture);
    Rgb band = pixel(*picture, {500, 42});  // the band's left end, beside its text
    if (s.noticeShown) {
      EXPECT_GT(band.r, 110);
      EXPECT_GT(band.r, 2 * band.g);
      EXPECT_GT(band.r, 2 * band.b);
    } else {
      EXPECT_GT(band.b, band.r) << "the sky again";
    }
  }
}

// The selected brick shows a warm halo in the real window, drawn around it and nowhere else:
// the same clicks headless tell where the brick stands.
TEST(WindowedGame, TheSelectedBrickHasAHaloInTheWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tessellon-halo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path script = dir / "script.txt", shot = dir / "shot.png";
  const std::string clicks = "press btnBricks\npress button9\nadvance 1\n";
  std::ofstream(script) << clicks << "screenshot \"" << shot.string() << "\"\n";
  std::string cmd = std::string(TESSELLON_BINARY) + " --scene MainScene --data-dir \"" +
                    dir.string() + "\" --script \"" + script.string() + "\" > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto picture = loadPng(shot.string());
  ASSERT_TRUE(picture);

  Runtime rt;
  registerGame(rt);
  rt.loadSceneNow("MainScene");
  Automation automation(rt, 1.f / 60.f);
  std::istringstream lines(clicks);
  for (std::string line; std::getline(lines, line);) automation.execute(line);
  automation.execute("frames 1");  // the screenshot's frame
  Object* brick = rt.findWithTag("selected");
  ASSERT_NE(brick, nullptr);
  Aabb b = brick->get<Renderer>()->bounds();
  Vec2 lo(1e9f), hi(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 s = rt.mainCamera()->worldToScreen({corner & 1 ? b.max.x : b.min.x,
                                             corner & 2 ? b.max.y : b.min.y,
                                             corner & 4 ? b.max.z : b.min.z});
    lo = glm::min(lo, Vec2(s)), hi = glm::max(hi, Vec2(s));
  }
  // Warm pixels (the plate is green, the sky blue, the brick white) in a box around it, and
  // in a box of the same size beside it.
  auto warmIn = [&](Vec2 from, Vec2 to) {
    int warm = 0;
    for (int y = std::max(0, int(from.y)); y < std::min(picture->height, int(to.y)); ++y) {
      for (int x = std::max(0, int(from.x)); x < std::min(picture->width, int(to.x)); ++x) {
        Rgb c = pixel(*picture, {float(x), float(y)});
        warm += c.r > c.g && c.g > c.b && c.r - c.b > 80;
      }
    }
    return warm;
  };
  const Vec2 margin(10), width(hi.x - lo.x + 40, 0);
  EXPECT_GT(warmIn(lo - margin, hi + margin), 100);
  EXPECT_EQ(warmIn(lo - margin + width, hi + margin + width), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tess
