// The offscreen target the 3D pass draws into: colour, a surface record (normal, outline id,
// selection) and depth, multisampled when asked and resolved into textures that the post pass
// reads. Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

namespace tess {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // (Re)creates the buffers when the size or sample count changes; false when the driver
  // refuses the framebuffer.
  bool ensure(int width, int height, int samples);
  // Binds the drawing framebuffer with both outputs (or the colour output only).
  void bindForDrawing(bool withSurface = true);
  // Makes the textures hold what was drawn.
  void resolve();

  GLuint colorTexture() const { return colorTex_; }
  GLuint surfaceTexture() const { return surfaceTex_; }
  GLuint depthTexture() const { return depthTex_; }

 private:
  void release();

  int width_ = 0, height_ = 0, samples_ = 0;
  bool ok_ = false;
  GLuint resolveFbo_ = 0, colorTex_ = 0, surfaceTex_ = 0, depthTex_ = 0;
  GLuint multisampleFbo_ = 0, colorRb_ = 0, surfaceRb_ = 0, depthRb_ = 0;
};

}  // namespace tess
