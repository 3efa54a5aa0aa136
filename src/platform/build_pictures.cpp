/*
 * Draws a view at double size into a private framebuffer, reads it back, averages it down and
 * encodes it. ensure keeps the framebuffer between calls and rebuilds it through release when the
 * size changes. Decoding touches no GL state and only tightens the caller's limits.
 */
#include "platform/build_pictures.h"

#include <algorithm>

#include "platform/capture.h"
#include "platform/renderer.h"

namespace tess {

namespace {

constexpr int kOversample = 2;

// Each pixel the mean of a 2x2 block.
Picture halved(const Picture& big) {
  Picture p;
  p.width = big.width / 2;
  p.height = big.height / 2;
  p.rgba.resize(std::size_t(p.width) * std::size_t(p.height) * 4);
  const std::size_t row = std::size_t(big.width) * 4;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* a = &big.rgba[std::size_t(2 * y) * row + std::size_t(2 * x) * 4];
      const std::uint8_t* b = a + row;
      std::uint8_t* out = &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
      // Adding 2 before dividing rounds to nearest: 1, 2, 2, 2 sum to 7, and 9 / 4 gives 2, where
      // 7 / 4 would give 1.
      for (int c = 0; c < 4; ++c)
        out[c] = std::uint8_t((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
    }
  }
  return p;
}

}  // namespace

DesktopBuildPictures::~DesktopBuildPictures() { release(); }

void DesktopBuildPictures::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names and sizes let release run again harmlessly and make the next ensure build afresh.
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool DesktopBuildPictures::ensure(int width, int height) {
  if (fbo_ && width == width_ && height == height_) return true;
  release();
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) {
    release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

std::string DesktopBuildPictures::renderPng(const FrameView& view, const MeshLibrary& meshes,
                                            int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
  // Read before ensure, which leaves its own framebuffer bound whenever it builds one.
  GLint previous = 0, viewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int w = width * kOversample, h = height * kOversample;
  std::string png;
  if (ensure(w, h)) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // A copy, so that dropping the UI and doubling the screen size leave the caller's view as it
    // was.
    FrameView scene = view;
    scene.ui.clear();
    scene.screenWidth = w;
    scene.screenHeight = h;
    renderer_.draw(scene, meshes, w, h);
    // captureFrame reads the bound read framebuffer, so it is set here whatever draw left bound.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    png = encodePng(halved(captureFrame(w, h)));
  }
  // Reached when ensure fails too; the result is then an empty string.
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return png;
}

std::shared_ptr<Picture> DesktopBuildPictures::decodePng(const std::string& png,
                                                         const PictureLimits& limits) {
  PictureLimits within = limits;
  within.maxWidth = std::min(limits.maxWidth, kMaxSide);
  within.maxHeight = std::min(limits.maxHeight, kMaxSide);
  // The qualified name picks the free function; a plain decodePng would find this member and call
  // itself.
  return tess::decodePng(png, within);
}

}  // namespace tess
