/*
 * Builds a depth-only framebuffer once, computes a light matrix for it and opens it for drawing.
 * fit is static and makes no GL calls, so one matrix can serve several maps. begin leaves the
 * map's framebuffer bound and polygon offset enabled, and the code that draws into the map has to
 * undo both.
 */
#include "platform/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl_util.h"
#include "platform/view_frustum.h"

namespace tess {

ShadowMap::ShadowMap(int size) : size_(size) {
  texture_ = makeTexture2D(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, size,
                           nullptr, GL_LINEAR);
  // Linear with a compare: the hardware's own 2x2 filtered shadow test.
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  // The binding is put back at the end, so a map can be created in the middle of a frame.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so drawing and reading colour are switched off before the
  // completeness check.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
}

Mat4 ShadowMap::fit(std::span<const DrawItem> items, const MeshLibrary& meshes, Vec3 toLight,
                    const std::vector<MeshId>& skip, const MeshSubstitutes* substitutes,
                    float reach) {
  // The box starts inside out; if no item counts it stays so, and the identity is returned below.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const DrawItem& item : items) {
    const MeshId mesh = drawnMesh(item.mesh, substitutes);
    if (mesh == kNoMesh || mesh > meshes.size() || item.color.a < 1.f) continue;
    if (std::find(skip.begin(), skip.end(), mesh) != skip.end()) continue;
    const Aabb world = placedBounds(meshes.bounds(mesh), item.model);
    lo = glm::min(lo, world.min);
    hi = glm::max(hi, world.max);
  }
  if (lo.x > hi.x) return Mat4(1);
  Vec3 centre = (lo + hi) * 0.5f;
  // With x from -300 to 100 and a reach of 120, the centre is -100 and the box shrinks to
  // -220..20.
  lo = glm::max(lo, centre - Vec3(reach));
  hi = glm::min(hi, centre + Vec3(reach));

  Vec3 dir = glm::normalize(toLight);
  // An up vector parallel to the view direction would make lookAt degenerate.
  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  float radius = glm::length(hi - lo) * 0.5f + 1;
  Mat4 view = glm::lookAt(centre + dir * radius, centre, up);
  // The box's corners in light space bound the projection tightly.
  Vec3 llo(1e30f), lhi(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    Vec3 l = Vec3(view * Vec4(p, 1));
    llo = glm::min(llo, l);
    lhi = glm::max(lhi, l);
  }
  // Room toward the light: a brick lifted above the rest still casts.
  const float margin = 0.5f, headroom = 30;
  // View space looks down -z, so the nearest corner has the largest z. Corners from -21 to -1 give
  // a near plane of -29 and a far plane of 21.5.
  Mat4 projection = glm::ortho(llo.x - margin, lhi.x + margin, llo.y - margin, lhi.y + margin,
                               -lhi.z - headroom, -llo.z + margin);
  return projection * view;
}

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  // glClear obeys the scissor and the depth mask, so both are set before it.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, so that lit surfaces do not shadow themselves.
  glPolygonOffset(1.5f, 2.f);
}

}  // namespace tess
