/*
 * Builds box meshes and keeps meshes by name, with bounds worked out once on adding. An id is the
 * mesh's place in the list counted from 1, so lookups subtract one.
 */
#include "engine/mesh.h"

#include <cassert>
#include <cmath>

namespace tess {

Aabb MeshData::bounds() const {
  // Without positions there is no first point to start from; the result is a zero box at the
  // origin.
  if (positions.empty()) return {};
  Aabb b{positions[0], positions[0]};
  for (const Vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

MeshData makeBoxMesh(Vec3 size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  // Each face: outward normal and two in-plane axes (u x v = normal keeps outward winding).
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (const auto& f : faces) {
    Vec3 n = f[0], u = f[1], v = f[2];
    std::uint32_t base = std::uint32_t(m.positions.size());
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
      // Corners are not shared between faces, so each keeps a flat normal: 24 vertices in all. For
      // size (2, 4, 6) the first is (1, -1, 1) * (1, 2, 3) = (1, -2, 3).
      m.positions.push_back((n + u * su[i] + v * sv[i]) * h);
      m.normals.push_back(n);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  }
  return m;
}

MeshId MeshLibrary::add(const std::string& name, MeshData data) {
  // A name already present keeps its first mesh and id; the new data is dropped.
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  // Must come before the move below, which empties data.
  Aabb b = data.bounds();
  meshes_.push_back({name, std::move(data), b});
  MeshId id = MeshId(meshes_.size());
  byName_[name] = id;
  return id;
}

MeshId MeshLibrary::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? kNoMesh : it->second;
}

const MeshData& MeshLibrary::get(MeshId id) const {
  assert(id != kNoMesh && id <= meshes_.size() && "MeshLibrary::get: register the mesh first");
  return meshes_[id - 1].data;
}

const Aabb& MeshLibrary::bounds(MeshId id) const {
  assert(id != kNoMesh && id <= meshes_.size() && "MeshLibrary::bounds: register the mesh first");
  return meshes_[id - 1].bounds;
}

}  // namespace tess
