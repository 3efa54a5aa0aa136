// The house advert in the real window: while it shows, the brick keys do nothing under it;
// the back key, scripted as from the keyboard, closes it, and the keys act again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tess {
namespace {

namespace fs = std::filesystem;

// Runs one script in a windowed process and compares three printed answers to the same query:
// before the advert, after keys pressed under it, and after the back key and one more step key.
TEST(WindowedAdvert, KeysDoNothingUnderItAndTheBackKeyClosesIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  const fs::path dir =
      fs::temp_directory_path() / ("tessellon-advert-" + std::to_string(::getpid()));
  // A failed ASSERT returns before the cleanup at the end, so a folder left under the same process
  // id is cleared here.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "script.txt", out = dir / "out.txt";
  std::ofstream(script) << "call GameManager.CreateBricks 8\n"
                        << "advance 2.5\n"
                        << "tagged selected\n"
                        << "call AdsManager.ShowInterstitialAd\n"
                        << "key up\nkey space\nadvance 1\n"
                        << "tagged selected\n"
                        << "key back\n"
                        << "key up\nadvance 1\n"
                        << "tagged selected\n"
                        << "call GameManager.ExitGame\n";
  const std::string cmd =
      std::string(TESSELLON_BINARY) + " --scene MainScene --dt 0.05 --data-dir \"" + dir.string() +
      "\" --script \"" + script.string() + "\" > \"" + out.string() + "\" 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Only answers starting with {"objects" are kept, in script order, so other output cannot shift
  // the indices below.
  std::ifstream in(out);
  std::vector<std::string> selections;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("{\"objects\"", 0) == 0) selections.push_back(line);
  // Must stop the test on a mismatch, since the checks below index up to 2.
  ASSERT_EQ(selections.size(), 3u);
  EXPECT_EQ(selections[1], selections[0]) << "nothing moved or stacked under the advert";
  // Also gives the equality above its meaning: if "key up" never changed the answer, that check
  // would pass with or without an advert.
  EXPECT_NE(selections[2], selections[1]) << "the advert closed: the step key acts";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tess
