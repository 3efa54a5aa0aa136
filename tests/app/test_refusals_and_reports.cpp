// What the real binary answers on its command line: a saved build the list does not hold is
// refused with status 2 in a window as headless, and the reminder report names a time still
// to come, however long the app was closed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/settings.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& what) {
  fs::path dir =
      fs::temp_directory_path() / ("tessellon-" + what + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

int exitStatus(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(CommandLine, OpeningABuildTheListDoesNotHoldIsRefusedWithStatusTwo) {
  const fs::path dir = freshFolder("refusals");
  for (const bool windowed : {false, true}) {
    if (windowed && !std::getenv("DISPLAY")) continue;  // scripts/test runs under Xvfb
    const std::string cmd = std::string(TESSELLON_BINARY) + (windowed ? "" : " --headless") +
                            " --data-dir \"" + dir.string() +
                            "\" --open-build \"Build 99\" < /dev/null > /dev/null 2>&1";
    EXPECT_EQ(exitStatus(cmd), 2) << (windowed ? "windowed" : "headless");
  }
  fs::remove_all(dir);
}

TEST(CommandLine, TheReminderReportNamesTheNextTimeToComeNotOneThatPassed) {
  const fs::path dir = freshFolder("reminder");
  const double now = double(std::time(nullptr));
  constexpr double kDay = 86400;
  {
    auto store = openSqliteSettings((dir / "settings.db").string());
    ASSERT_TRUE(store);
    std::ostringstream schedule;
    schedule.precision(17);
    // Due three days and an hour ago, daily: the next time is 23 hours from now.
    schedule << "fire " << now - 3 * kDay - 3600 << "\nrepeat " << kDay
             << "\ntitle Tessellon\ntext Let's create something!\nchannel channel_id\n"
             << "channelname Default Channel\n";
    ASSERT_TRUE(store->setText("tessellon.reminder", schedule.str()));
  }
  const fs::path out = dir / "out.txt";
  ASSERT_EQ(exitStatus(std::string(TESSELLON_BINARY) + " --notifications --data-dir \"" +
                       dir.string() + "\" > \"" + out.string() + "\" 2>/dev/null"),
            0);
  std::ifstream in(out);
  std::string line, next;
  while (std::getline(in, line))
    if (line.find("next:") != std::string::npos) next = line.substr(line.find(':') + 1);
  std::tm tm{};
  ASSERT_NE(::strptime(next.c_str(), " %Y-%m-%d %H:%M:%S", &tm), nullptr) << next;
  tm.tm_isdst = -1;
  const double shown = double(std::mktime(&tm));
  EXPECT_GT(shown, now) << next;
  EXPECT_NEAR(shown, now + kDay - 3600, 5) << next;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tess
