/*
 * Renders shadow casters into two depth maps: one of the items at rest, kept from call to call,
 * and one of recently changed items, redrawn at each update while there are any. The still map is
 * redrawn only when it is not valid, the light turns, or the set of moving items changes. Both
 * maps share one view-projection, so a single matrix in the lighting serves for both.
 */
#include "platform/shadow_pass.h"

#include <algorithm>

#include "platform/stud_expander.h"

namespace tess {
namespace {

// The items whose moving flag is `moving`, by index, without a copy of a big build's items.
DrawStats drawInto(ShadowMap& map, MeshDrawer& drawer, const std::vector<DrawItem>& items,
                   const MeshSubstitutes& substitutes, const std::vector<bool>& flags, bool moving,
                   const MeshLibrary& meshes, const Mat4& viewProj,
                   const std::vector<MeshId>& notCasting) {
  map.begin();
  DrawOptions only{.substitutes = &substitutes};
  // Mesh ids index this directly and run up to meshes.size(), hence the extra slot.
  std::vector<bool> casts(meshes.size() + 1, true);
  for (MeshId m : notCasting)
    if (m < casts.size()) casts[m] = false;
  only.include = [&](std::size_t i) {
    if (i >= flags.size() || flags[i] != moving) return false;
    // The list is matched against the mesh as drawn, after substitution, not the item's own.
    const MeshId mesh = drawnMesh(items[i].mesh, &substitutes);
    return mesh < casts.size() && casts[mesh];
  };
  drawer.prepare(items, meshes, only);
  DrawStats s = drawer.drawDepth(viewProj);
  // This GL state outlives the call; left on, it would shift depths in later passes.
  glDisable(GL_POLYGON_OFFSET_FILL);
  return s;
}

}  // namespace

ShadowPass::Result ShadowPass::update(const std::vector<DrawItem>& items,
                                      const MeshSubstitutes& substitutes, const MeshLibrary& meshes,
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
  // The caller's shadow fields stay as they came in, and the counters stay zero.
  if (!still_->ok() || !moving_->ok()) return result;

  const std::size_t count = std::min(items.size(), changedAt.size());
  std::vector<bool> moving(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The subtraction is unsigned, so the sentinel is ruled out first. A change at 7 seen at 10
    // gives 3, which counts as moving while below kSettleFrames.
    moving[i] = changedAt[i] != StudExpander::kNeverChanged && now - changedAt[i] < kSettleFrames;
  }
  GLint screen = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  // The vector comparison covers length too, so an added or removed item also forces a redraw.
  if (!stillValid_ || moving != wasMoving_ || light_ != lighting.toLight) {
    // Fitted around everything, moving items too, so that they stay inside while they move.
    viewProj_ = ShadowMap::fit(std::span(items.data(), count), meshes, lighting.toLight, notCasting,
                               &substitutes);
    DrawStats s = drawInto(*still_, *stillDrawer_, items, substitutes, moving, false, meshes,
                           viewProj_, notCasting);
    result.stillRedrawn = true;
    result.drawCalls += s.drawCalls;
    result.triangles += s.triangles;
    wasMoving_ = std::move(moving);
    stillValid_ = true;
    light_ = lighting.toLight;
  }
  // Read wasMoving_ from here on: moving may have been moved from, and otherwise the two are
  // equal.
  result.moving = std::size_t(std::count(wasMoving_.begin(), wasMoving_.end(), true));
  lighting.shadowMoving = 0;
  if (result.moving > 0) {
    DrawStats s = drawInto(*moving_, *movingDrawer_, items, substitutes, wasMoving_, true, meshes,
                           viewProj_, notCasting);
    result.drawCalls += s.drawCalls;
    result.triangles += s.triangles;
    lighting.shadowMoving = moving_->texture();
  }
  // Only the framebuffer binding is put back; the caller must set its own viewport again.
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
  lighting.shadowMap = still_->texture();
  lighting.shadowTexel = 1.f / float(still_->size());
  lighting.shadowViewProj = viewProj_;
  return result;
}

}  // namespace tess
