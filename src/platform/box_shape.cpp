/*
 * Recognises a box by elimination: boxShapeOf tests counts, then each triangle's corners, face,
 * normals and winding, and last how the pairs of triangles meet, giving up at the first mismatch.
 * Comparisons are exact, so a corner off by the last bit refuses the mesh. onBox turns accepted
 * bounds into a matrix for the unit box.
 */
#include "platform/box_shape.h"

#include <array>
#include <cmath>

namespace tess {
namespace {

// The face a triangle lies on (axis * 2 + 1 for the max side), or -1.
int faceOf(const std::array<Vec3, 3>& p, const Aabb& b) {
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const float plane = side ? b.max[axis] : b.min[axis];
      if (p[0][axis] == plane && p[1][axis] == plane && p[2][axis] == plane) return axis * 2 + side;
    }
  }
  return -1;
}

bool isCorner(Vec3 p, const Aabb& b) {
  for (int axis = 0; axis < 3; ++axis)
    if (p[axis] != b.min[axis] && p[axis] != b.max[axis]) return false;
  return true;
}

}  // namespace

std::optional<Aabb> boxShapeOf(const MeshData& mesh) {
  if (mesh.indices.size() != 36 || mesh.normals.size() != mesh.positions.size()) return {};
  const Aabb b = mesh.bounds();
  const Vec3 size = b.size();
  // Negated so that a NaN size is refused along with a flat one.
  if (!(size.x > 0 && size.y > 0 && size.z > 0)) return {};

  // Per face, its triangles so far (at most two).
  std::array<std::array<std::array<Vec3, 3>, 2>, 6> faces{};
  std::array<int, 6> onFace{};
  for (std::size_t t = 0; t < 12; ++t) {
    std::array<Vec3, 3> p;
    std::array<Vec3, 3> n;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t i = mesh.indices[t * 3 + k];
      if (i >= mesh.positions.size()) return {};
      p[k] = mesh.positions[i];
      n[k] = mesh.normals[i];
      if (!isCorner(p[k], b)) return {};
    }
    const int face = faceOf(p, b);
    // Twelve triangles with no third on any face leave exactly two on each of the six, which the
    // pairing loop below relies on.
    if (face < 0 || onFace[face] == 2) return {};
    Vec3 outward(0);
    outward[face / 2] = face % 2 ? 1.f : -1.f;
    for (const Vec3& normal : n)
      if (normal != outward) return {};
    // The strict test also refuses triangles of no area.
    if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), outward) <= 0) return {};
    faces[face][onFace[face]++] = p;
  }
  // Both triangles of a face share its diagonal: together they cover it.
  for (int face = 0; face < 6; ++face) {
    const int u = (face / 2 + 1) % 3, v = (face / 2 + 2) % 3;
    int shared = 0;
    Vec3 ends[2];
    for (const Vec3& a : faces[face][0]) {
      for (const Vec3& c : faces[face][1]) {
        if (a == c && shared++ < 2) ends[shared - 1] = a;
      }
    }
    // Ends that differ along both in-face axes make the shared edge a diagonal, not a side.
    if (shared != 2 || ends[0][u] == ends[1][u] || ends[0][v] == ends[1][v]) return {};
  }
  return b;
}

Mat4 onBox(const Mat4& model, const Aabb& box) {
  const Vec3 size = box.size();
  Mat4 m = model;
  m[3] = model * Vec4(box.center(), 1);
  for (int axis = 0; axis < 3; ++axis) m[axis] = model[axis] * size[axis];
  return m;
}

}  // namespace tess
