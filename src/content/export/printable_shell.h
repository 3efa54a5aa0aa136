// A brick as a printer wants it: one closed, outward-facing, edge-manifold shell for the
// brick with its studs (a figure's head as the box around it), and for a window
// or door one more for its insert. Faces that meet along an edge share both its ends, so
// every edge has exactly two triangles.
#pragma once

#include <vector>

#include "content/brick_catalogue.h"
#include "engine/mesh.h"

namespace tess::content {

// In the brick's own space (pivot at the bottom centre, engine axes); built once per kind.
// [0] the brick, [1] the insert of a window or door.
const std::vector<MeshData>& printableShells(const BrickKind& kind);

}  // namespace tess::content
