#include "platform/renderer.h"

#include <algorithm>

namespace tess {

void SceneRenderer::draw(const FrameView& frame, const MeshLibrary& meshes, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1.f);  // the sky is always opaque
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!frame.hasCamera || frame.items.empty() || width <= 0 || height <= 0) return;

  // Far bricks fade into the sky instead of ending at a hard line.
  Lighting lighting = lighting_;
  lighting.fogColor = frame.sky;
  lighting.fogEnd = frame.camera.farPlane;
  lighting.fogStart = std::min(frame.camera.farPlane * 0.35f, 150.f);

  ViewProjection camera = cameraMatrices(frame.camera, float(width) / float(height));
  stats_ = drawer_.draw(frame.items, meshes, camera, frame.camera.position, lighting);
}

}  // namespace tess
