#include "platform/shadow_pass.h"

#include <algorithm>

namespace tess {
namespace {

DrawStats drawInto(ShadowMap& map, MeshDrawer& drawer, const std::vector<DrawItem>& items,
                   const MeshLibrary& meshes, const Mat4& viewProj,
                   const std::vector<MeshId>& notCasting) {
  map.begin();
  drawer.prepare(items, meshes);
  DrawStats s = drawer.drawDepth(viewProj, notCasting);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return s;
}

}  // namespace

ShadowPass::Result ShadowPass::update(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                                      const std::vector<MeshId>& notCasting,
                                      const std::vector<std::uint64_t>& changedAt,
                                      std::uint64_t now, Lighting& lighting) {
  Result result;
  if (!still_) {
    still_ = std::make_unique<ShadowMap>();
    moving_ = std::make_unique<ShadowMap>();
    stillDrawer_ = std::make_unique<MeshDrawer>(true);
    movingDrawer_ = std::make_unique<MeshDrawer>(true);
  }
  if (!still_->ok() || !moving_->ok()) return result;

  const std::size_t count = std::min(items.size(), changedAt.size());
  std::vector<bool> moving(count);
  for (std::size_t i = 0; i < count; ++i) {
    moving[i] = now - changedAt[i] < kSettleFrames;
  }
  GLint screen = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  // Local: a whole build's copy is freed before the frame's drawing needs the memory.
  std::vector<DrawItem> subset;
  if (!stillValid_ || moving != wasMoving_ || light_ != lighting.toLight) {
    // Fitted around everything, moving items too, so that they stay inside while they move.
    viewProj_ = ShadowMap::fit(std::span(items.data(), count), meshes, lighting.toLight, notCasting);
    for (std::size_t i = 0; i < count; ++i) {
      if (!moving[i]) subset.push_back(items[i]);
    }
    DrawStats s = drawInto(*still_, *stillDrawer_, subset, meshes, viewProj_, notCasting);
    result.stillRedrawn = true;
    result.drawCalls += s.drawCalls;
    result.triangles += s.triangles;
    wasMoving_ = std::move(moving);
    stillValid_ = true;
    light_ = lighting.toLight;
  }
  subset.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (wasMoving_[i]) subset.push_back(items[i]);
  }
  lighting.shadowMoving = 0;
  if (!subset.empty()) {
    DrawStats s = drawInto(*moving_, *movingDrawer_, subset, meshes, viewProj_, notCasting);
    result.drawCalls += s.drawCalls;
    result.triangles += s.triangles;
    result.moving = subset.size();
    lighting.shadowMoving = moving_->texture();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
  lighting.shadowMap = still_->texture();
  lighting.shadowTexel = 1.f / float(still_->size());
  lighting.shadowViewProj = viewProj_;
  return result;
}

}  // namespace tess
