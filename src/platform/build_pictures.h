// Pictures of builds on the desktop: the scene drawn by the window's own SceneRenderer into a
// framebuffer of this service's, read back and encoded as PNG. Needs the renderer's GL
// context current whenever it is called, and for its whole life.
#pragma once

#include <epoxy/gl.h>

#include "engine/services.h"

namespace tess {

class SceneRenderer;

class DesktopBuildPictures : public BuildPictures {
 public:
  // Pictures larger than this are neither drawn nor shown, whatever the limits say.
  static constexpr int kMaxSide = 2048;

  explicit DesktopBuildPictures(SceneRenderer& renderer) : renderer_(renderer) {}
  ~DesktopBuildPictures() override;
  DesktopBuildPictures(const DesktopBuildPictures&) = delete;
  DesktopBuildPictures& operator=(const DesktopBuildPictures&) = delete;

  // Drawn at twice the size and halved, so that the small picture's edges are smooth. The
  // framebuffer and viewport bound before the call are bound again after it.
  std::string renderPng(const FrameView& view, const MeshLibrary& meshes, int width,
                        int height) override;
  std::shared_ptr<Picture> decodePng(const std::string& png, const PictureLimits& limits) override;

 private:
  bool ensure(int width, int height);
  void release();

  SceneRenderer& renderer_;
  int width_ = 0, height_ = 0;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace tess
