#include "engine/mesh.h"

#include <cassert>
#include <cmath>

namespace tess {

Aabb MeshData::bounds() const {
  if (positions.empty()) return {};
  Aabb b{positions[0], positions[0]};
  for (const Vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

MeshId MeshLibrary::add(const std::string& name, MeshData data) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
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
