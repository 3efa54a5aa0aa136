#include "engine/material.h"

#include "engine/object.h"
#include "engine/runtime.h"

namespace tess {

Material& MaterialSlot::own() {
  if (!owns_) {
    material_ = material_ ? std::make_shared<Material>(*material_)
                          : std::make_shared<Material>(Material{"Default", Color{}});
    owns_ = true;
  }
  return *material_;
}

Aabb Renderer::bounds() const {
  const MeshLibrary& lib = object().runtime().meshes();
  Vec3 p = object().position();
  if (mesh == kNoMesh) return {p, p};
  return lib.bounds(mesh).transformed(object().worldMatrix());
}

}  // namespace tess
