#include "engine/material.h"

#include "engine/object.h"
#include "engine/runtime.h"

namespace tess {

std::unique_ptr<Component> Renderer::clone() const {
  auto r = std::make_unique<Renderer>(mesh, material_);
  r->visible = visible;
  r->backdrop = backdrop;
  // A copy of a renderer with its own material gets its own copy too, so that the two
  // never change each other's colour.
  if (ownsMaterial_ && material_) {
    r->material_ = std::make_shared<Material>(*material_);
    r->ownsMaterial_ = true;
  }
  return r;
}

Material& Renderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_)
                          : std::make_shared<Material>(Material{"Default", Color{}});
    ownsMaterial_ = true;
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
