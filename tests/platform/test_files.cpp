// PNG files written and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/capture.h"

namespace tess::test {
namespace {

// Writes PNG files, reads them back and checks that bad files, missing files and unusable pictures
// make the calls fail. The fixture creates a temporary directory before each test and removes it
// with its contents afterwards. The process id in its name keeps test processes that run at the
// same time apart.
class PngFiles : public ::testing::Test {
 protected:
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("tess_png_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
};

TEST_F(PngFiles, RoundTripKeepsEveryPixelOfAnOddWidthPicture) {
  Picture p;
  p.width = 3;  // rows of 12 bytes: catches a padded-row assumption
  p.height = 2;
  // The cast wraps at 256: byte 19 is 254, byte 20 is 11. As 13 is odd, the 24 bytes all differ,
  // so swapped channels or rows show up.
  for (int i = 0; i < p.width * p.height * 4; ++i) p.rgba.push_back(std::uint8_t(i * 13 + 7));
  std::string path = (dir_ / "shot.png").string();
  ASSERT_TRUE(savePng(path, p));
  auto back = loadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, p.rgba);
}

TEST_F(PngFiles, BadInputsFailCleanly) {
  EXPECT_FALSE(loadPng((dir_ / "missing.png").string()));
  std::ofstream((dir_ / "text.png").string()) << "not an image";
  EXPECT_FALSE(loadPng((dir_ / "text.png").string()));
  EXPECT_FALSE(savePng((dir_ / "empty.png").string(), Picture{}));
  // A 4x4 RGBA picture needs 64 bytes, and this one has 8.
  Picture shortData{.width = 4, .height = 4, .rgba = std::vector<std::uint8_t>(8)};
  EXPECT_FALSE(savePng((dir_ / "short.png").string(), shortData));
  EXPECT_FALSE(savePng((dir_ / "no-such-dir" / "x.png").string(), Picture{1, 1, {1, 2, 3, 4}}));
}

}  // namespace
}  // namespace tess::test
