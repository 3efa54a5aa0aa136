#include "platform/view_frustum.h"

#include <glm/glm.hpp>

namespace tess {

Aabb placedBounds(const Aabb& local, const Mat4& model) {
  const Vec3 half = (local.max - local.min) * 0.5f;
  const Vec3 centre = Vec3(model * Vec4((local.min + local.max) * 0.5f, 1));
  const Vec3 extent = glm::abs(Vec3(model[0])) * half.x + glm::abs(Vec3(model[1])) * half.y +
                      glm::abs(Vec3(model[2])) * half.z;
  return {centre - extent, centre + extent};
}

ViewFrustum::ViewFrustum(const Mat4& m) {
  // Each clip-space bound -w <= x, y, z <= w is a plane in world space (rows of the matrix).
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
      row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool ViewFrustum::reaches(const Aabb& local, const Mat4& model) const {
  const Aabb world = placedBounds(local, model);
  const Vec3 centre = world.center(), extent = world.size() * 0.5f;
  for (const Vec4& p : planes_) {
    const Vec3 n(p);
    // The box's corner farthest along the plane's normal.
    if (glm::dot(n, centre) + glm::dot(glm::abs(n), extent) + p.w < 0) return false;
  }
  return true;
}

}  // namespace tess
