// A hidden window with the renderer and UI pass, and helpers to draw a frame and read it back.
// Tests skip when there is no display to open a GL window on.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/capture.h"
#include "platform/renderer.h"
#include "platform/ui_renderer.h"
#include "platform/window.h"

namespace tess::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Four bytes per pixel, rows one after another: at width 320, pixel (4, 4) starts at byte (4 * 320
// + 4) * 4 = 5136. Nothing checks the range, so x and y must lie inside the picture; alpha is
// dropped.
inline Rgb pixelAt(const Picture& p, int x, int y) {
  const std::uint8_t* px = &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
  return {px[0], px[1], px[2]};
}

// The tolerance holds per channel and includes its end: against 51 at the default 2, 53 passes and
// 54 does not.
inline bool near(Rgb a, Rgb b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 200;

  void SetUp() override { openWindow({.width = kWidth, .height = kHeight, .hidden = true}); }

  void openWindow(const WindowConfig& config) {
    std::string error;
    window_ = Window::open(config, &error);
    // The skip returns from this function only, so an overriding SetUp must test window_ before it
    // uses renderer_.
    if (!window_) GTEST_SKIP() << "no GL window: " << error;
    renderer_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>(renderer_->meshDrawer());
    ASSERT_TRUE(renderer_->ok());
    ASSERT_TRUE(ui_->ok());
  }

  FrameView frame() const {
    FrameView f;
    // Times 255 this is (51, 102, 153), the colour to expect where nothing is drawn.
    f.sky = {0.2f, 0.4f, 0.6f, 1};
    f.screenWidth = width();
    f.screenHeight = height();
    return f;
  }
  int width() const { return window_->drawableWidth(); }
  int height() const { return window_->drawableHeight(); }

  Picture draw(const FrameView& f) {
    renderer_->draw(f, meshes_, width(), height());
    ui_->draw(f, meshes_, width(), height());
    return captureFrame(width(), height());
  }

  MeshLibrary meshes_;
  // Members are destroyed last to first, so ui_ and renderer_ go before the window they were made
  // on.
  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
};

}  // namespace tess::test
