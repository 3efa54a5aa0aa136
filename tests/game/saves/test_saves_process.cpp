// Saved builds across processes, with the real binary: a build opened from the command
// line, and a store that survives the process being killed in the middle of saving.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/settings.h"
#include "game/saves/build_text.h"
#include "platform/capture.h"
#include "temp_folder.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

class SavesProcess : public ::testing::Test {
 protected:
  std::unique_ptr<Settings> openStore() {
    std::string error;
    auto s = openSqliteSettings((dir_ / "settings.db").string(), &error);
    EXPECT_TRUE(s) << error;
    return s;
  }

  // Stores "Build 1" with `count` bricks in a grid, listed, as the game would have saved it.
  void seedBuild(int count, Color color = {1, 0, 0, 1}) {
    auto store = openStore();
    ASSERT_TRUE(store);
    std::string text = saves::headerText({0.6f, 0.8f, 0.9f, 1}, {0.4f, 0.6f, 0.35f, 1});
    for (int i = 0; i < count; ++i) {
      const Vec3 at{-12.f + 0.644f * float(i % 38), 0.7728f * float(i / 722),
                    -12.f + 1.288f * float((i / 38) % 19)};
      saves::appendRecord(text, {"Round Brick 2x2(Clone)", at, {0, 90, 0}, color});
    }
    ASSERT_TRUE(store->apply(
        {{"BuildNo", 1}, {"SavedScenes", std::string("-Build 1")}, {"Build 1", text}}));
  }

  fs::path writeScript(const std::string& name, const std::string& body) {
    fs::path p = dir_ / name;
    std::ofstream(p) << body;
    return p;
  }

  // Runs the binary; returns its exit status and fills *out with what it printed.
  int run(const std::vector<std::string>& args, std::string* out) {
    std::string cmd = TESSELLON_BINARY;
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempFolder temp_{"tess_saves_proc"};
  fs::path dir_ = temp_.path();
};

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(SavesProcess, OpenBuildStartsInTheBuildSceneWithThatBuild) {
  seedBuild(7);
  const fs::path script =
      writeScript("look.txt", "frames 1\nscene\nsetting get loadscene text\ndump\nlog\n");
  std::string out;
  ASSERT_EQ(run({"--headless", "--data-dir", dir_.string(), "--open-build", "Build 1", "--script",
                 script.string()},
                &out),
            0)
      << out;
  EXPECT_NE(out.find("{\"scene\":\"MainScene\"}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\"value\":\"\"}"), std::string::npos) << "the request is consumed";
  EXPECT_EQ(occurrences(out, "\"name\":\"Round Brick 2x2(Clone)\""), 7u);
  EXPECT_EQ(out.find("LoadBricks error."), std::string::npos);

  // A name the list does not hold is refused before any scene starts.
  for (const char* missing : {"Build 2", "settings.db"}) {
    std::string said;
    EXPECT_EQ(run({"--headless", "--data-dir", dir_.string(), "--open-build", missing, "--script",
                   script.string()},
                  &said),
              2)
        << missing;
    EXPECT_NE(said.find("no saved build"), std::string::npos) << said;
  }
  std::string said;
  EXPECT_EQ(run({"--headless", "--data-dir", dir_.string(), "--open-build", ""}, &said), 2);
}

TEST_F(SavesProcess, OpenBuildRefusesAMillionBricksBeforeAnySceneStarts) {
  seedBuild(1'000'000);
  const fs::path script = writeScript("look.txt", "frames 1\nscene\n");
  std::string said;
  EXPECT_EQ(run({"--headless", "--data-dir", dir_.string(), "--open-build", "Build 1", "--script",
                 script.string()},
                &said),
            2);
  EXPECT_NE(said.find("\"Build 1\" has 1000000 bricks: a build opens with at most 100000."),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("MainScene"), std::string::npos) << said;
}

std::size_t bluePixels(const Picture& p) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    if (p.rgba[i + 2] > 120 && p.rgba[i + 2] > 2 * p.rgba[i] && p.rgba[i + 2] > 2 * p.rgba[i + 1])
      ++n;
  return n;
}

TEST_F(SavesProcess, OpenBuildWithAScreenshotPicturesTheBuildAndCloses) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  seedBuild(300, {0, 0, 1, 1});  // deep blue: nothing else in the scene is
  const std::string empty = (dir_ / "empty.png").string(), built = (dir_ / "built.png").string();
  std::string out;
  ASSERT_EQ(run({"--data-dir", dir_.string(), "--screenshot", empty, "--after", "0.5"}, &out), 0)
      << out;
  ASSERT_EQ(run({"--data-dir", dir_.string(), "--open-build", "Build 1", "--screenshot", built,
                 "--after", "0.5"},
                &out),
            0)
      << out;
  auto before = loadPng(empty), after = loadPng(built);
  ASSERT_TRUE(before && after);
  EXPECT_LT(bluePixels(*before), 100u);
  EXPECT_GT(bluePixels(*after), 20000u) << "the build's bricks fill part of the picture";
}

// The game saves over and over and is killed at random moments; afterwards the store opens,
// every listed build is there and whole, and the counter is ahead of every listed number.
TEST_F(SavesProcess, KillingTheGameWhileItSavesNeverLeavesAPartialOrMissingBuild) {
  constexpr int kBricks = 1000;
  constexpr int kSavesPerRun = 40;
  seedBuild(kBricks);
  // Open the panel, save, close it: four answers per save, a frame between presses.
  std::string body = "frames 2\n";
  for (int i = 0; i < kSavesPerRun; ++i)
    body +=
        "call GameManager.ShowSaveMenu\ncall GameManager.SaveScene\nframes 1\ncall "
        "GameManager.ShowSaveMenu\n";
  const fs::path script = writeScript("save.txt", body);
  const std::string data = dir_.string();

  // Each kill lands after a random number of answered commands (so always while saving,
  // however slow the machine) plus a random pause within the next save.
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> answers(2, 4 * kSavesPerRun - 4), pauseUs(0, 4000);
  constexpr int kKills = 16;
  for (int k = 0; k < kKills; ++k) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::freopen("/dev/null", "w", stderr);
      execl(TESSELLON_BINARY, TESSELLON_BINARY, "--headless", "--data-dir", data.c_str(),
            "--open-build", "Build 1", "--script", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    const int due = answers(random);
    int seen = 0;
    char buf[4096];
    ssize_t n = 0;
    while (seen < due && (n = read(out[0], buf, sizeof buf)) > 0)
      seen += int(std::count(buf, buf + n, '\n'));
    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
    kill(child, SIGKILL);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_FALSE(WIFEXITED(status))
        << "the game ended before it was killed (status " << status << ")";
  }

  auto store = openStore();
  ASSERT_TRUE(store);
  const auto listed = saves::listedBuilds(store->getText("SavedScenes"));
  EXPECT_GT(listed.size(), 1u) << "no save landed before the kills";
  ASSERT_EQ(listed.front(), "Build 1");
  int highest = 0;
  for (const std::string& name : listed) {
    ASSERT_TRUE(store->has(name)) << name << " is listed but missing";
    const saves::ParsedBuild b = saves::parse(store->getText(name));
    EXPECT_TRUE(b.complete()) << name << ": " << b.error;
    EXPECT_EQ(b.bricks.size(), std::size_t(kBricks)) << name << " is partial";
    highest = std::max(highest, saves::buildNumber(name).value_or(0));
  }
  EXPECT_GE(store->getInt("BuildNo"), highest);
  // Every build above the counter's value would be overwritten by the next save.
  for (int n = store->getInt("BuildNo") + 1; n <= store->getInt("BuildNo") + 3; ++n)
    EXPECT_FALSE(store->has(saves::buildName(n)));
  RecordProperty("listed_builds", int(listed.size()));
}

}  // namespace
}  // namespace tess
