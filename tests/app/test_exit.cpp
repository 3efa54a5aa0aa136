// Quitting from the build scene: the real binary, headless and in a window, stops at the
// quit, answers no later command, exits with success and leaves its store closed; and input
// it cannot take ends the run with a failing exit that says why.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/settings.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

TEST(ExitGame, QuitsAtOnceAndClosesTheStore) {
  for (const bool windowed : {false, true}) {
    if (windowed && !std::getenv("DISPLAY")) continue;  // scripts/test runs under Xvfb
    const std::string mode = windowed ? "windowed" : "headless";
    fs::path dir =
        fs::temp_directory_path() / ("tessellon-exit-" + std::to_string(::getpid()) + mode);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path script = dir / "script.txt", out = dir / "out.txt", shot = dir / "shot.png";
    std::ofstream(script) << "setting set probe int 7\n"
                          << "call GameManager.ExitGame\n"
                          << "setting set after int 1\n"
                          << "screenshot \"" << shot.string() << "\"\n";
    std::string cmd = std::string(TESSELLON_BINARY) + (windowed ? "" : " --headless") +
                      " --scene MainScene --data-dir \"" + dir.string() + "\" --script \"" +
                      script.string() + "\" > \"" + out.string() + "\" 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << mode;

    std::ifstream answers(out);
    std::stringstream text;
    text << answers.rdbuf();
    EXPECT_EQ(text.str(), "{\"ok\":true}\n{\"ok\":true}\n") << mode;
    EXPECT_FALSE(fs::exists(shot)) << mode;
    // A store closed cleanly has folded its write-ahead log back into the file.
    EXPECT_TRUE(fs::exists(dir / "settings.db")) << mode;
    EXPECT_FALSE(fs::exists(dir / "settings.db-wal")) << mode;
    auto store = openSqliteSettings((dir / "settings.db").string());
    ASSERT_TRUE(store) << mode;
    EXPECT_EQ(store->getInt("probe"), 7) << mode;
    EXPECT_FALSE(store->has("after")) << mode;
    store.reset();
    fs::remove_all(dir);
  }
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Endless input without a newline, a folder given as the script, a window size no machine
// can draw: each is refused, said, and fails the run, with memory and time bounded.
TEST(ExitGame, InputItCannotTakeFailsTheRunSayingWhy) {
  const fs::path dir =
      fs::temp_directory_path() / ("tessellon-refused-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string run = std::string(TESSELLON_BINARY) + " --data-dir '" + dir.string() + "'";
  struct Case {
    const char* name;
    std::string command;
    const char* says;     // on stderr
    const char* answers;  // on stdout
  } cases[] = {
      {"a script of endless zero bytes", run + " --headless --script /dev/zero", "longer than",
       R"({"error":"a line longer than)"},
      {"endless standard input without a newline",
       "tr '\\0' x < /dev/zero | " + run + " --headless", "longer than",
       R"({"error":"a line longer than)"},
      {"a folder as the script", run + " --headless --script '" + dir.string() + "'",
       "is a folder, not a script", ""},
      {"a window too large to draw", run + " --size 16384x16384", "--size needs WxH", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    const std::string cmd = c.command + " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(("sh -c \"" + cmd + "\"").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_NE(fileText(err).find(c.says), std::string::npos) << fileText(err);
    EXPECT_EQ(fileText(out).rfind(c.answers, 0), 0u) << fileText(out).substr(0, 200);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tess
