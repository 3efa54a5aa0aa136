// Quitting from the build scene: the real binary, headless and in a window, stops at the
// quit, answers no later command, exits with success and leaves its store closed.
#include <gtest/gtest.h>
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
                      " --scene MainScene --data-dir \"" + dir.string() + "\" --script \"" + script.string() +
                      "\" > \"" + out.string() + "\" 2>/dev/null";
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

}  // namespace
}  // namespace tess
