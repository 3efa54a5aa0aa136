// Whether a mesh is exactly an axis-aligned box: twelve outward triangles on the faces of its
// bounds, each face whole, with the faces' own normals. Such a mesh draws the same as a unit
// box scaled and moved to its bounds, so boxes of every size can share one instanced call.
// No GL.
#pragma once

#include <optional>

#include "engine/mesh.h"

namespace tess {

// The box's bounds, or nothing when the mesh is anything else (or flat along an axis).
std::optional<Aabb> boxShapeOf(const MeshData& mesh);

// `model` with the unit box (makeBoxMesh({1, 1, 1})) scaled and moved onto `box` first.
Mat4 onBox(const Mat4& model, const Aabb& box);

}  // namespace tess
