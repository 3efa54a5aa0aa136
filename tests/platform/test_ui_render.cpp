// The UI pass over a real GL frame, read back pixel by pixel.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl_fixture.h"

namespace tess::test {
namespace {

// Draws panels, text, icons and pictures through the whole frame and judges them by the pixels
// read back. Panels, icons and pictures are sampled at chosen points, while text is measured by
// the bounding box of the pixels that differ from the sky, since exact glyph shapes are not fixed
// here. The atlas tests also read the face and glyph counts after drawing, so there the order of
// the frames matters.
const Rgb kSky{51, 102, 153};

// The bounds start inside out, so the first pixel found sets all four. The maxima are inclusive,
// which is why heights below add 1. Both axes are updated together, so maxX alone tells whether
// anything was found.
struct InkBounds {
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  bool empty() const { return maxX < 0; }
};

// Where pixels differ from the sky inside a rect.
InkBounds inkIn(const Picture& p, const Rect& r) {
  InkBounds b;
  for (int y = int(r.y); y < int(r.y + r.h); ++y) {
    for (int x = int(r.x); x < int(r.x + r.w); ++x) {
      // Faint antialiased edges within 30 of the sky do not count as ink.
      if (near(pixelAt(p, x, y), kSky, 30)) continue;
      b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
      b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
    }
  }
  return b;
}

using UiRender = GlTest;

TEST_F(UiRender, PanelsFillTheirRoundedRectOverTheSceneAndDarkenWhenPressed) {
  FrameView f = frame();
  f.hasCamera = true;
  f.items.push_back({meshes_.add("box", makeBoxMesh({4, 4, 1})),
                     glm::translate(Mat4(1), {0, 0, 6}),
                     {1, 0, 0, 1}});
  const Rect plain{40, 60, 100, 80}, pressed{180, 60, 100, 80};
  const Color orange{1, 0.6f, 0.2f, 1};
  f.ui.push_back({.rect = plain, .color = orange, .cornerRadius = 20});
  f.ui.push_back({.rect = pressed, .color = orange, .cornerRadius = 20, .pressed = true});
  Picture p = draw(f);

  Rgb inside = pixelAt(p, 90, 100);
  // 0.6 and 0.2 of 255 are 153 and 51: the panel is opaque and nothing of the scene behind it
  // mixes in.
  EXPECT_TRUE(near(inside, {255, 153, 51})) << inside;
  // The corner arc is centred at (60, 80) with radius 20, and this pixel is about 26 away from
  // there, though still inside the rect.
  EXPECT_TRUE(near(pixelAt(p, 41, 61), kSky)) << "the corner is rounded off";
  Rgb darker = pixelAt(p, 230, 100);
  EXPECT_LT(darker.r, inside.r - 30) << darker;
  EXPECT_LT(darker.g, inside.g - 20);
  EXPECT_GT(darker.r, darker.g) << "still orange";
}

TEST_F(UiRender, TextIsAlignedInItsRectAndCentredVertically) {
  struct Case {
    TextAlign align;
    float fontSize;
  };
  const Case cases[] = {{TextAlign::Left, 20},
                        {TextAlign::Center, 20},
                        {TextAlign::Right, 20},
                        {TextAlign::Center, 44}};
  const Rect rect{20, 40, 280, 120};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.align));
    FrameView f = frame();
    f.ui.push_back({.kind = UIDraw::Kind::Text,
                    .rect = rect,
                    .color = {1, 1, 1, 1},
                    .text = "Hello",
                    .fontSize = c.fontSize,
                    .align = c.align});
    InkBounds ink = inkIn(draw(f), rect);
    ASSERT_FALSE(ink.empty());
    float inkCentreX = float(ink.minX + ink.maxX) * 0.5f,
          inkCentreY = float(ink.minY + ink.maxY) * 0.5f;
    switch (c.align) {
      case TextAlign::Left:
        // The few pixels of slack allow for the blank space a font leaves beside a letter.
        EXPECT_LT(ink.minX, rect.x + 6);
        break;
      case TextAlign::Right:
        EXPECT_GT(ink.maxX, rect.x + rect.w - 6);
        break;
      case TextAlign::Center:
        EXPECT_NEAR(inkCentreX, rect.x + rect.w / 2, 4);
        break;
    }
    // "Hello" has no descender, so its ink sits between the baseline and the top of the capitals.
    // The tolerance grows with the font: 5 pixels at size 20, 11 at size 44.
    EXPECT_NEAR(inkCentreY, rect.y + rect.h / 2, c.fontSize * 0.25f);
    // Capital H is about 0.73 of the pixel size in DejaVu Sans.
    EXPECT_NEAR(float(ink.maxY - ink.minY + 1), c.fontSize * 0.73f, c.fontSize * 0.15f);
  }
}

// The atlas holds only the faces and letters drawn so far; a new size or a letter outside
// ASCII is added before the frame that shows it.
TEST_F(UiRender, ANewSizeOrLetterIsBuiltBeforeItsFrame) {
  const Rect rect{20, 40, 280, 120};
  auto inkOf = [&](const std::string& text, float size, bool bold) {
    FrameView f = frame();
    f.ui.push_back({.kind = UIDraw::Kind::Text,
                    .rect = rect,
                    .color = {1, 1, 1, 1},
                    .text = text,
                    .fontSize = size,
                    .bold = bold});
    return inkIn(draw(f), rect);
  };
  inkOf("Hello", 20, false);
  EXPECT_EQ(ui_->fonts().faceCount(), 1);
  // Taken after the first frame, as the base for the last check. The x drawn later is not in
  // "Hello" but must not raise the count, so it has to be included already.
  const int asciiGlyphs = ui_->fonts().glyphCount();

  struct Case {
    const char* name;
    float size;
    bool bold;
  };
  const Case cases[] = {
      {"regular", 30, false}, {"bold", 30, true}, {"fractional size", 20.4f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A g with a breve reaches below the baseline; the fallback glyph would not.
    InkBounds plain = inkOf("Hx", c.size, c.bold), accented = inkOf("H\u011F", c.size, c.bold);
    ASSERT_FALSE(plain.empty());
    // The descender must reach clearly lower than "Hx", by more than 3 pixels at size 30 and more
    // than 2 at 20.4.
    EXPECT_GT(accented.maxY, plain.maxY + int(c.size * 0.12f));
    EXPECT_LT(accented.minY, plain.minY + 2) << "the breve sits above x-height, below H";
  }
  EXPECT_EQ(ui_->fonts().faceCount(), 4);  // 20, 30, 30 bold, 21
  // The new letter was drawn in three faces but adds one, so this counts distinct letters and not
  // their images per face.
  EXPECT_EQ(ui_->fonts().glyphCount(), asciiGlyphs + 1);
}

// Resizing the window scales every text: old sizes must not pile up in the atlas.
TEST_F(UiRender, SizesOfPastFramesDoNotPileUp) {
  const Rect rect{20, 40, 280, 120};
  InkBounds ink;
  // This asks for 51 different sizes while at most 25 faces may be held, so faces of earlier
  // frames have to be dropped along the way.
  for (int size = 10; size <= 60; ++size) {
    FrameView f = frame();
    f.ui.push_back({.kind = UIDraw::Kind::Text,
                    .rect = rect,
                    .color = {1, 1, 1, 1},
                    .text = "Hello",
                    .fontSize = float(size)});
    ink = inkIn(draw(f), rect);
    EXPECT_LE(ui_->fonts().faceCount(), 25) << size;
  }
  ASSERT_FALSE(ink.empty());
  // The last size must still come out right after the drops: about 44 pixels high, give or take 9.
  EXPECT_NEAR(float(ink.maxY - ink.minY + 1), 60 * 0.73f, 60 * 0.15f);
}

// The atlas prepare() starts beside the scene pass is the one draw() shows: the picture is the
// one a renderer that builds its atlas in draw() makes after the same frames, also when the
// drawn frame has texts the prepared one had not (a new size, a letter outside ASCII).
TEST_F(UiRender, AnAtlasBuiltBesideTheSceneDrawsAsOneBuiltInTheFrame) {
  auto withText = [&](const std::string& text, float size) {
    FrameView f = frame();
    f.ui.push_back({.kind = UIDraw::Kind::Text,
                    .rect = {20, 40, 280, 120},
                    .color = {1, 1, 1, 1},
                    .text = text,
                    .fontSize = size});
    return f;
  };
  struct Case {
    const char* name;
    FrameView prepared, drawn;
  };
  const Case cases[] = {
      {"the same frame", withText("Hello", 26), withText("Hello", 26)},
      {"a new size after", withText("Hello", 27), withText("Hello", 33)},
      {"a new letter after", withText("Hello", 34), withText("H\u011Fllo", 34)},
  };
  UiRenderer direct(renderer_->meshDrawer());
  auto drawWith = [&](UiRenderer& ui, const FrameView& f) {
    renderer_->draw(f, meshes_, width(), height());
    ui.draw(f, meshes_, width(), height());
    return captureFrame(width(), height());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_->prepare(c.prepared);
    const Picture prepared = drawWith(*ui_, c.drawn);
    drawWith(direct, c.prepared);
    const Picture built = drawWith(direct, c.drawn);
    EXPECT_FALSE(inkIn(prepared, {20, 40, 280, 120}).empty());
    EXPECT_TRUE(prepared.rgba == built.rgba);
    EXPECT_EQ(ui_->fonts().faceCount(), direct.fonts().faceCount());
  }
}

TEST_F(UiRender, IconShowsTheMeshInTheTintOnATransparentBackground) {
  MeshId box = meshes_.add("box", makeBoxMesh({1, 1, 1}));
  FrameView f = frame();
  const Rect green{20, 40, 120, 120}, blue{180, 40, 120, 120};
  f.ui.push_back({.rect = green, .color = {0, 1, 0, 1}, .icon = box});
  f.ui.push_back({.rect = blue, .color = {0, 0, 1, 1}, .icon = box});
  Picture p = draw(f);

  Rgb g = pixelAt(p, 80, 100), b = pixelAt(p, 240, 100);
  // Lighting changes the brightness of the mesh, so the test asks for a dominant channel and not
  // an exact colour.
  EXPECT_TRUE(g.g > 100 && g.r < 30 && g.b < 30) << g;
  EXPECT_TRUE(b.b > 100 && b.r < 30 && b.g < 30) << b;
  // Two pixels inside the rect's corner: the colour tints the mesh and does not fill the
  // background.
  EXPECT_TRUE(near(pixelAt(p, 22, 42), kSky)) << "outside the mesh the icon is transparent";
}

TEST_F(UiRender, PictureIsDrawnUprightIntoItsRect) {
  auto picture = std::make_shared<Picture>();
  picture->width = 2;
  picture->height = 2;
  picture->rgba = {255, 0, 0,   255, 0,   255, 0,   255,   // top row: red, green
                   0,   0, 255, 255, 255, 255, 255, 255};  // bottom row: blue, white
  FrameView f = frame();
  const Rect r{40, 10, 200, 140};  // off-centre vertically, so a row flip shows
  f.ui.push_back({.rect = r, .color = {1, 1, 1, 1}, .picture = picture});
  Picture p = draw(f);
  // The 2x2 picture is stretched to 200x140, which puts the centres of its pixels at x 90 and 190,
  // y 45 and 115. Sampling there gives nearly pure colours even if the scaling blends neighbours,
  // and the tolerance of 4 takes up the rest.
  EXPECT_TRUE(near(pixelAt(p, 90, 45), {255, 0, 0}, 4)) << pixelAt(p, 90, 45);
  EXPECT_TRUE(near(pixelAt(p, 190, 45), {0, 255, 0}, 4)) << pixelAt(p, 190, 45);
  EXPECT_TRUE(near(pixelAt(p, 90, 115), {0, 0, 255}, 4)) << pixelAt(p, 90, 115);
  EXPECT_TRUE(near(pixelAt(p, 190, 115), {255, 255, 255}, 4)) << pixelAt(p, 190, 115);
}

}  // namespace
}  // namespace tess::test
