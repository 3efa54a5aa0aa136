// The real binary: a save from the save panel in a window stores a picture of the build drawn
// by the window's renderer; the same save headless stores none.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include "engine/settings.h"
#include "game/saves/build_pictures.h"
#include "platform/capture.h"
#include "store/store_test_helpers.h"

namespace tess {
namespace {

std::unique_ptr<Settings> runScript(const fs::path& dir, const std::string& lines, bool headless) {
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << lines;
  const std::string cmd = std::string(TESSELLON_BINARY) + (headless ? " --headless" : "") +
                          " --scene MainScene --data-dir \"" + dir.string() + "\" --script \"" +
                          script.string() + "\" > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return openSqliteSettings((dir / "settings.db").string());
}

TEST(WindowedGame, AWindowedSaveStoresAPictureOfTheBuildAndAHeadlessOneNone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  const std::string script =
      "setting set GraphicsQuality text low\n"
      "call GameManager.CreateBricks 8\nadvance 1\n"
      "press btnSaveMenu\npress buttonSave\nframes 2\n";
  TempFolder windowed, headless;
  auto store = runScript(windowed.path(), script, false);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->getText("SavedScenes"), "-Build 1");
  auto png = saves::fromBase64(store->getText("tessellon.picture.Build 1"));
  ASSERT_TRUE(png);
  auto picture = decodePng(*png, 4096);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 256);
  EXPECT_EQ(picture->height, 144);
  // The plate and the brick below, the sky above: not one flat colour.
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = &picture->rgba[std::size_t((y * picture->width + x) * 4)];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_NE(at(128, 4), at(128, 110));

  auto quiet = runScript(headless.path(), script, true);
  ASSERT_TRUE(quiet);
  EXPECT_EQ(quiet->getText("SavedScenes"), "-Build 1");
  EXPECT_FALSE(quiet->has("tessellon.picture.Build 1"));
}

}  // namespace
}  // namespace tess
