// What the scene pass draws besides the frame's items, without copying them: meshes drawn
// in place of others (a studded brick shows its body) and copies of items elsewhere (its
// studs). No GL.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render_view.h"

namespace tess {

// Per mesh id, the mesh its items are drawn with; ids past the end or kNoMesh: the mesh itself.
using MeshSubstitutes = std::vector<MeshId>;

inline MeshId drawnMesh(MeshId mesh, const MeshSubstitutes* substitutes) {
  if (!substitutes || mesh >= substitutes->size() || (*substitutes)[mesh] == kNoMesh) return mesh;
  return (*substitutes)[mesh];
}

// Item `of` drawn again with `mesh` at `at`: turned, scaled, coloured, outlined and selected
// as that item.
struct ItemCopy {
  MeshId mesh = kNoMesh;
  std::uint32_t of = 0;
  Vec3 at{0};
};

inline DrawItem drawnCopy(const ItemCopy& copy, const DrawItem& of) {
  DrawItem item = of;
  item.mesh = copy.mesh;
  item.model[3] = Vec4(copy.at, 1);
  return item;
}

}  // namespace tess
