// Saved builds across processes, with the real binary: a build opened from the command
// line, and a store that survives the process being killed in the middle of saving.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <sqlite3.h>

#include "content/game_content.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/stack_control.h"
#include "game/saves/build_text.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

class SavesProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tess_saves_proc_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::unique_ptr<Settings> openStore() {
    std::string error;
    auto s = openSqliteSettings((dir_ / "settings.db").string(), &error);
    EXPECT_TRUE(s) << error;
    return s;
  }

  // Stores "Build 1" with `count` bricks in a grid, listed, as the game would have saved it.
  void seedBuild(int count) {
    auto store = openStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->apply({{"BuildNo", 1}, {"SavedScenes", std::string("-Build 1")}, {"Build 1", gridBuild(count)}}));
  }
  static std::string gridBuild(int count) {
    std::string text = saves::headerText({0.6f, 0.8f, 0.9f, 1}, {0.4f, 0.6f, 0.35f, 1});
    for (int i = 0; i < count; ++i) {
      const Vec3 at{-12.f + 0.644f * float(i % 38), 0.7728f * float(i / 722),
                    -12.f + 1.288f * float((i / 38) % 19)};
      saves::appendRecord(text, {"Round Brick 2x2(Clone)", at, {0, 90, 0}, {1, 0, 0, 1}});
    }
    return text;
  }

  // Starts the binary `kills` times over the data folder and kills it at a random moment of
  // its script; `beforeEach` runs before every start.
  void killRepeatedly(int kills, int minMs, int maxMs, const std::vector<std::string>& args,
                      std::uint32_t seed, const std::function<void()>& beforeEach = {}) {
    std::vector<std::string> argv{TESSELLON_BINARY, "--headless", "--data-dir", dir_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(minMs, maxMs);
    for (int k = 0; k < kills; ++k) {
      if (beforeEach) beforeEach();
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(TESSELLON_BINARY, cargs.data());
        _exit(127);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "the binary did not start";
    }
  }

  // SQLite's own check of the file: every page and index sound.
  std::string integrity() {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2((dir_ / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
  }

  // Opens each build the way the game does at the start of its build scene, in a runtime of
  // our own over the store: the number of bricks that stand, or -1 when the load logged a fault.
  std::vector<int> bricksWhenOpened(const std::vector<std::string>& names) {
    RuntimeConfig config;
    config.settings = openStore();
    Runtime rt(std::move(config));
    registerContent(rt);
    std::vector<int> out;
    for (const std::string& name : names) {
      rt.log().takeNew();
      if (!rt.settings().setText("loadscene", name)) return {};
      rt.loadSceneNow("MainScene");
      rt.frame(1.f / 60);
      const auto lines = rt.log().takeNew();
      int bricks = 0;
      for (Object* o : rt.all())
        if (o->get<StackControl>() && !isGroundTile(o->name())) ++bricks;
      out.push_back(std::find(lines.begin(), lines.end(), "LoadBricks error.") != lines.end() ? -1 : bricks);
    }
    return out;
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

  fs::path dir_;
};

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(SavesProcess, OpenBuildStartsInTheBuildSceneWithThatBuild) {
  seedBuild(7);
  const fs::path script = writeScript("look.txt", "frames 1\nscene\nsetting get loadscene text\ndump\nlog\n");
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

// The game saves over and over and is killed at random moments; afterwards the store opens,
// every listed build is there and whole, and the counter is ahead of every listed number.
TEST_F(SavesProcess, KillingTheGameWhileItSavesNeverLeavesAPartialOrMissingBuild) {
  constexpr int kBricks = 2000;
  seedBuild(kBricks);
  std::string body = "frames 2\n";
  for (int i = 0; i < 400; ++i)
    body += "call GameManager.ShowSaveMenu\ncall GameManager.SaveScene\ncall GameManager.ShowSaveMenu\n";
  const fs::path script = writeScript("save.txt", body);
  constexpr int kKills = 20;
  killRepeatedly(kKills, 40, 400, {"--open-build", "Build 1", "--script", script.string()}, 20261224);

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

// Killed 30 times while it saves and deletes builds through the save panel, as a player
// does: the file stays sound, every listed build opens whole, deleted entries are gone in
// order and none comes back, and the game saves again afterwards.
TEST_F(SavesProcess, KilledWhileSavingAndDeletingTheStoreKeepsEveryListedBuildWhole) {
  constexpr int kBricks = 1000, kSmall = 12, kFirstSmall = 2, kLastSmall = 101, kKills = 30;
  {
    auto store = openStore();
    ASSERT_TRUE(store);
    // The scene each run saves is "Build 1", opened through the request, unlisted so that the
    // deletions never take it; the list holds small builds, oldest first.
    std::vector<SettingsWrite> writes{{"Build 1", gridBuild(kBricks)}};
    std::string list;
    for (int n = kFirstSmall; n <= kLastSmall; ++n) {
      list += "-" + saves::buildName(n);
      writes.push_back({saves::buildName(n), gridBuild(kSmall)});
    }
    writes.push_back({"SavedScenes", list});
    writes.push_back({"BuildNo", kLastSmall});
    ASSERT_TRUE(store->apply(writes));
  }
  std::string body = "frames 2\n";
  for (int i = 0; i < 300; ++i) {
    body += "call GameManager.ShowSaveMenu\ncall GameManager.SaveScene\nframes 1\n";
    if (i % 3 == 0) body += "press ButtonSceneDelete\npress ButtonDeleteYes\n";
    body += "call GameManager.ShowSaveMenu\n";
  }
  const fs::path script = writeScript("save-delete.txt", body);
  killRepeatedly(kKills, 30, 180, {"--scene", "MainScene", "--script", script.string()}, 20261225,
                 [&] { ASSERT_TRUE(openStore()->setText("loadscene", "Build 1")); });

  EXPECT_EQ(integrity(), "ok");
  auto store = openStore();
  ASSERT_TRUE(store);
  const auto listed = saves::listedBuilds(store->getText("SavedScenes"));
  std::set<std::string> seen;
  int firstSmall = 0, lastSmall = 0, lastNew = 0, highest = 0;
  std::vector<int> expected;
  for (const std::string& name : listed) {
    EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
    ASSERT_TRUE(store->has(name)) << name << " is listed but missing";
    const int n = saves::buildNumber(name).value_or(0);
    highest = std::max(highest, n);
    const saves::ParsedBuild b = saves::parse(store->getText(name));
    EXPECT_TRUE(b.complete()) << name << ": " << b.error;
    const bool small = n >= kFirstSmall && n <= kLastSmall;
    expected.push_back(small ? kSmall : kBricks);
    EXPECT_EQ(b.bricks.size(), std::size_t(expected.back())) << name << " is partial";
    // The small ones left are the newest of them, in order; the new ones follow, in order.
    if (small) {
      EXPECT_TRUE(lastNew == 0 && (lastSmall == 0 || n == lastSmall + 1)) << name << " out of order";
      lastSmall = n;
      if (!firstSmall) firstSmall = n;
    } else {
      EXPECT_GT(n, std::max(lastNew, kLastSmall)) << name << " out of order";
      lastNew = n;
    }
  }
  EXPECT_GE(store->getInt("BuildNo"), highest);
  EXPECT_TRUE(firstSmall == 0 || lastSmall == kLastSmall) << "a small build that was never deleted is gone";
  EXPECT_NE(firstSmall, kFirstSmall) << "no deletion landed before the kills";
  EXPECT_GT(lastNew, 0) << "no save landed before the kills";
  store.reset();

  // Every listed build opens in the game as whole as its text says.
  EXPECT_EQ(bricksWhenOpened(listed), expected);

  // And the game goes on saving into the same file.
  const fs::path again = writeScript("again.txt", "frames 2\ncall GameManager.ShowSaveMenu\ncall GameManager.SaveScene\n");
  std::string out;
  ASSERT_EQ(run({"--headless", "--data-dir", dir_.string(), "--scene", "MainScene", "--script", again.string()}, &out), 0) << out;
  EXPECT_EQ(out.find("Save scene error."), std::string::npos) << out;
  store = openStore();
  EXPECT_EQ(saves::listedBuilds(store->getText("SavedScenes")).size(), listed.size() + 1);
  RecordProperty("listed_builds", int(listed.size()));
  std::printf("after %d kills: %zu builds listed, %d small ones deleted, newest %s\n", kKills, listed.size(),
              (firstSmall ? firstSmall : kLastSmall + 1) - kFirstSmall, saves::buildName(lastNew).c_str());
}

}  // namespace
}  // namespace tess
