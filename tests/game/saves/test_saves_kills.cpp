// The real binary killed again and again while a player saves and deletes builds through the
// save panel. Each kill lands after a random number of answered commands, so always inside
// that work, plus a random pause within the next command. Afterwards the file is sound, every
// listed build opens whole in the game, deleted entries are gone in order and none comes
// back, and the game saves again into the same file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "engine/runtime.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/stack_control.h"
#include "game/saves/build_text.h"
#include "test_saves_fixture.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

// The game as a child process, its answers on a pipe.
struct Game {
  pid_t pid = -1;
  int answers = -1;  // read end of its standard output
};

class SavesKilled : public StoreFolder, public ::testing::Test {
 protected:
  std::unique_ptr<Settings> openStore() {
    std::string error;
    auto s = openSqliteSettings(dbPath(), &error);
    EXPECT_TRUE(s) << error;
    return s;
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

  fs::path writeScript(const std::string& name, const std::string& body) {
    fs::path p = folder_ / name;
    std::ofstream(p) << body;
    return p;
  }

  Game start(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TESSELLON_BINARY, "--headless", "--data-dir", folder_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::freopen("/dev/null", "w", stderr);
      execv(TESSELLON_BINARY, cargs.data());
      _exit(127);
    }
    close(out[1]);
    return {child, out[0]};
  }

  // Reads answers until `due` lines came (or the game ended); returns what was read.
  static std::string readAnswers(const Game& g, int due) {
    std::string text;
    char buf[4096];
    ssize_t n = 0;
    while (std::count(text.begin(), text.end(), '\n') < due &&
           (n = read(g.answers, buf, sizeof buf)) > 0)
      text.append(buf, std::size_t(n));
    return text;
  }

  // The exit status, -1 when a signal ended it.
  static int wait(const Game& g) {
    close(g.answers);
    int status = 0;
    waitpid(g.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // SQLite's own check of the file: every page and index sound.
  std::string integrity() {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
  }

  // Opens each build as the build scene does at its start, in a runtime of our own over the
  // store: the bricks that stand, or -1 when the load logged its fault.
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
      out.push_back(
          std::find(lines.begin(), lines.end(), "LoadBricks error.") != lines.end() ? -1 : bricks);
    }
    return out;
  }
};

TEST_F(SavesKilled, ThirtyKillsWhileSavingAndDeletingLeaveEveryListedBuildWhole) {
  constexpr int kBricks = 1000, kSmall = 12, kFirstSmall = 2, kLastSmall = 101, kKills = 30,
                kCycles = 100;
  {
    // The scene each run saves is "Build 1", opened through the request and unlisted, so that
    // the deletions never take it; the list holds small builds, oldest first.
    auto store = openStore();
    ASSERT_TRUE(store);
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
  // Open the panel, save, delete the oldest entry every other time, close the panel.
  std::string body = "frames 2\n";
  int answersPerRun = 1;
  for (int i = 0; i < kCycles; ++i) {
    body += "call GameManager.ShowSaveMenu\ncall GameManager.SaveScene\nframes 1\n";
    if (i % 2 == 0) body += "press ButtonSceneDelete\npress ButtonDeleteYes\n";
    body += "call GameManager.ShowSaveMenu\n";
    answersPerRun += i % 2 == 0 ? 6 : 4;
  }
  const fs::path script = writeScript("save-delete.txt", body);

  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> answers(3, answersPerRun / 4), pauseUs(0, 4000);
  for (int k = 0; k < kKills; ++k) {
    ASSERT_TRUE(openStore()->setText("loadscene", "Build 1"));
    const Game game = start({"--scene", "MainScene", "--script", script.string()});
    readAnswers(game, answers(random));
    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
    kill(game.pid, SIGKILL);
    ASSERT_EQ(wait(game), -1) << "the game ended before it was killed";
  }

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
    const bool small = n >= kFirstSmall && n <= kLastSmall;
    expected.push_back(small ? kSmall : kBricks);
    const saves::ParsedBuild b = saves::parse(store->getText(name));
    EXPECT_TRUE(b.complete()) << name << ": " << b.error;
    EXPECT_EQ(b.bricks.size(), std::size_t(expected.back())) << name << " is partial";
    // The small ones left are the newest of them, in order; the new ones follow, in order.
    if (small) {
      EXPECT_TRUE(lastNew == 0 && (lastSmall == 0 || n == lastSmall + 1))
          << name << " out of order";
      if (!firstSmall) firstSmall = n;
      lastSmall = n;
    } else {
      EXPECT_GT(n, std::max(lastNew, kLastSmall)) << name << " out of order";
      lastNew = n;
    }
  }
  EXPECT_GE(store->getInt("BuildNo"), highest);
  EXPECT_TRUE(firstSmall == 0 || lastSmall == kLastSmall)
      << "a build that was never deleted is gone";
  EXPECT_NE(firstSmall, kFirstSmall) << "no deletion landed before the kills";
  EXPECT_GT(lastNew, 0) << "no save landed before the kills";
  store.reset();

  EXPECT_EQ(bricksWhenOpened(listed), expected) << "a listed build does not open whole";

  // The game goes on saving into the same file.
  const fs::path again = writeScript(
      "again.txt", "frames 2\ncall GameManager.ShowSaveMenu\ncall GameManager.SaveScene\nlog\n");
  const Game game = start({"--scene", "MainScene", "--script", again.string()});
  const std::string said = readAnswers(game, 1 << 30);
  ASSERT_EQ(wait(game), 0) << said;
  EXPECT_EQ(said.find("Save scene error."), std::string::npos) << said;
  store = openStore();
  EXPECT_EQ(saves::listedBuilds(store->getText("SavedScenes")).size(), listed.size() + 1);
  RecordProperty("listed_builds", int(listed.size()));
  std::printf("after %d kills: %zu builds listed, %d small ones deleted, newest %s\n", kKills,
              listed.size(), (firstSmall ? firstSmall : kLastSmall + 1) - kFirstSmall,
              saves::buildName(lastNew).c_str());
}

}  // namespace
}  // namespace tess
