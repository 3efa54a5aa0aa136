// Pictures of builds on the desktop: drawn offscreen by the window's renderer, read back as
// PNG, and decoded only when the bytes are a PNG of a size we show.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/build_pictures.h"
#include "platform/gl_fixture.h"
#include "platform/projection.h"

namespace tess::test {
namespace {

// Every size the service shows, drawn as it is.
constexpr PictureLimits kAnySize{.maxWidth = DesktopBuildPictures::kMaxSide,
                                 .maxHeight = DesktopBuildPictures::kMaxSide};

class DesktopPictures : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (window_) pictures_ = std::make_unique<DesktopBuildPictures>(*renderer_);
  }
  void TearDown() override { pictures_.reset(); }  // its framebuffer goes with the context

  // A red box right of centre, the sky elsewhere, and a UI panel over all the screen.
  FrameView scene(Vec3& boxAt) {
    FrameView f = frame();
    f.hasCamera = true;
    boxAt = {2, 0.5f, 10};
    f.items.push_back(
        {meshes_.add("box", makeBoxMesh({2, 2, 2})), glm::translate(Mat4(1), boxAt), {1, 0, 0, 1}});
    UIDraw cover;
    cover.rect = {0, 0, float(width()), float(height())};
    cover.color = {1, 1, 1, 1};
    f.ui.push_back(cover);
    return f;
  }

  std::unique_ptr<DesktopBuildPictures> pictures_;
};

TEST_F(DesktopPictures, DrawsTheSceneWithoutItsUiAtTheAskedSizeAndLeavesTheWindowAsItWas) {
  Vec3 boxAt;
  const FrameView f = scene(boxAt);
  GLint viewportBefore[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewportBefore);

  const std::string png = pictures_->renderPng(f, meshes_, 256, 144);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  auto picture = pictures_->decodePng(png, kAnySize);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 256);
  EXPECT_EQ(picture->height, 144);
  const Vec2 at = expectedPixel(f.camera, boxAt, 256, 144);
  const Rgb box = pixelAt(*picture, int(at.x), int(at.y));
  EXPECT_TRUE(box.r > 90 && box.g < 40 && box.b < 40) << box;
  EXPECT_TRUE(near(pixelAt(*picture, 4, 4), {51, 102, 153}, 3)) << pixelAt(*picture, 4, 4);
  EXPECT_TRUE(near(pixelAt(*picture, 255 - int(at.x), int(at.y)), {51, 102, 153}, 3))
      << "not mirrored";

  GLint framebuffer = -1, viewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(framebuffer, 0);
  EXPECT_TRUE(std::equal(viewport, viewport + 4, viewportBefore));
  // The window's own frame still comes out whole (the UI on top, as drawn there).
  const Picture window = draw(f);
  EXPECT_TRUE(near(pixelAt(window, 2, 2), {255, 255, 255}));

  EXPECT_EQ(pictures_->renderPng(f, meshes_, 0, 144), "");
  EXPECT_EQ(pictures_->renderPng(f, meshes_, 256, DesktopBuildPictures::kMaxSide + 1), "");
}

TEST_F(DesktopPictures, DecodesOnlyWholePngsOfASizeItShows) {
  Picture small;
  small.width = 3;
  small.height = 2;
  for (int i = 0; i < 6; ++i)
    small.rgba.insert(small.rgba.end(), {std::uint8_t(40 * i), 7, 200, 255});
  const std::string png = encodePng(small);
  auto back = pictures_->decodePng(png, kAnySize);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, small.rgba);

  // A header that claims a picture far too large: refused before anything is allocated.
  std::string huge = png;
  huge[16] = '\x00', huge[17] = '\x01', huge[18] = '\x00', huge[19] = '\x00';  // width 65536
  // A chunk that says it is longer than the bytes: stb would make room for all of it first.
  std::string overlong = png;
  const std::size_t idat = overlong.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  overlong.replace(idat - 4, 4, "\x3f\xff\xff\xff", 4);
  // Pixel data that inflates far past a 1 x 1 picture: one stored block of 4,000 zeros.
  std::string inflating("\x89PNG\r\n\x1a\n", 8);
  auto chunk = [&](const char* type, const std::string& data) {
    const auto n = std::uint32_t(data.size());
    const char length[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    inflating.append(length, 4).append(type, 4).append(data).append(4, '\0');
  };
  chunk("IHDR", std::string("\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 13));
  std::string zeros("\x78\x01\x01\xa0\x0f\x5f\xf0", 7);
  zeros.append(4000, '\0').append("\x0f\xa0\0\x01", 4);  // Adler-32 of 4,000 zeros
  chunk("IDAT", zeros);
  chunk("IEND", "");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case refused[] = {
      {"a chunk longer than the bytes", overlong},
      {"pixel data larger than its picture", inflating},
      {"empty", ""},
      {"text", "not a picture at all"},
      {"the signature alone", png.substr(0, 8)},
      {"cut in its pixels", png.substr(0, png.size() - 20)},
      {"too large", huge},
      {"without the PNG signature", std::string("BM") + png.substr(2)},
  };
  for (const Case& c : refused)
    EXPECT_EQ(pictures_->decodePng(c.bytes, kAnySize), nullptr) << c.name;
  EXPECT_EQ(encodePng(Picture{}), "");
}

}  // namespace
}  // namespace tess::test
