// PNG files written and read back.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/capture.h"
#include "platform/png_writer.h"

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

// Rows compressed in bands side by side make one valid stream: every pixel comes back, with
// alpha or without, however the rows fall into bands (more bands than rows, uneven bands).
TEST_F(PngFiles, PicturesCompressedInBandsDecodeToEveryPixel) {
  struct Case {
    const char* name;
    int width, height, bands;
    bool alpha;
  };
  const Case cases[] = {
      {"one band", 37, 21, 1, false},
      {"uneven bands", 37, 21, 4, false},
      {"more bands than rows", 5, 3, 8, true},
      {"a large picture", 1280, 720, 8, false},
      {"with alpha, in bands", 301, 97, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p{.width = c.width, .height = c.height};
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // Flat runs and noise, so both compress and neither is all one colour.
        const std::uint8_t noise = std::uint8_t((x * 7919 + y * 104729) >> 3);
        p.rgba.insert(p.rgba.end(), {std::uint8_t(x / 8), noise, std::uint8_t(y), 255});
        if (c.alpha) p.rgba.back() = std::uint8_t(x + y);
      }
    const std::string png = writePngInBands(p, c.bands);
    int w = 0, h = 0, channels = 0;
    stbi_uc* back = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          int(png.size()), &w, &h, &channels, 4);
    ASSERT_NE(back, nullptr) << stbi_failure_reason();
    EXPECT_EQ(channels, c.alpha ? 4 : 3);
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    EXPECT_TRUE(std::equal(p.rgba.begin(), p.rgba.end(), back));
    stbi_image_free(back);
    EXPECT_EQ(writePng(p).empty(), false);
  }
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

// A picture of 3 x 3 blocks of one colour each, so many blocks across and down.
Picture blockPicture(int blocksWide, int blocksHigh) {
  Picture p;
  p.width = 3 * blocksWide;
  p.height = 3 * blocksHigh;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.rgba.insert(p.rgba.end(), {std::uint8_t(x / 3 * 3), std::uint8_t(y / 3 * 5), 77, 255});
  return p;
}

// Decoded for the size it is drawn at: reduced by whole factors, each pixel its block's mean;
// one larger than the limits is refused from its header.
TEST_F(PngFiles, PicturesAreDecodedForTheSizeTheyAreDrawnAt) {
  const std::string png = encodePng(blockPicture(85, 48));  // 255 x 144
  auto drawn =
      decodePng(png, {.maxWidth = 256, .maxHeight = 144, .drawnWidth = 78, .drawnHeight = 44});
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width, 85);
  EXPECT_EQ(drawn->height, 48);
  ASSERT_EQ(drawn->rgba.size(), std::size_t(85 * 48 * 4));
  for (int y : {0, 20, 47})
    for (int x : {0, 40, 84}) {
      const std::uint8_t* px = &drawn->rgba[std::size_t((y * 85 + x) * 4)];
      EXPECT_EQ(px[0], x * 3);
      EXPECT_EQ(px[1], y * 5);
    }
  struct Case {
    const char* name;
    PictureLimits limits;
    int width, height;  // 0: refused
  } cases[] = {
      {"drawn at its own size", {256, 144, 255, 144}, 255, 144},
      {"drawn a little smaller", {256, 144, 200, 100}, 255, 144},
      {"no drawn size", {256, 144, 0, 0}, 255, 144},
      {"drawn at a third", {256, 144, 85, 48}, 85, 48},
      {"wider than the limit", {254, 144, 78, 44}, 0, 0},
      {"taller than the limit", {256, 143, 78, 44}, 0, 0},
  };
  for (const Case& c : cases) {
    auto p = decodePng(png, c.limits);
    EXPECT_EQ(p ? p->width : 0, c.width) << c.name;
    EXPECT_EQ(p ? p->height : 0, c.height) << c.name;
  }
}

}  // namespace
}  // namespace tess::test
