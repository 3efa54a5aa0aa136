// The space a view-projection shows, as six planes, for leaving out what cannot reach the
// picture before it costs vertex work. Conservative: an item is out only when its box lies
// wholly beyond one plane. No GL: testable on its own.
#pragma once

#include <array>

#include "engine/math.h"

namespace tess {

// The world-aligned box around `local` placed by `model` (any rotation and scale).
Aabb placedBounds(const Aabb& local, const Mat4& model);

class ViewFrustum {
 public:
  explicit ViewFrustum(const Mat4& viewProj);

  // The box `local` placed by `model` (any rotation and scale) reaches into the frustum.
  bool reaches(const Aabb& local, const Mat4& model) const;

 private:
  std::array<Vec4, 6> planes_;  // inside: dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace tess
