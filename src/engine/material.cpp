/*
 * Gives a renderer its own material on demand and works out its world bounds.
 */
#include "engine/material.h"

#include "engine/object.h"
#include "engine/runtime.h"

namespace tess {

Material& MaterialSlot::own() {
  if (!owns()) {
    // Copied first, because pointAtOwn drops the slot's reference to the shared material.
    own_ = material_ ? *material_ : Material{"Default", Color{}};
    pointAtOwn();
  }
  return own_;
}

Aabb Renderer::bounds() const {
  const MeshLibrary& lib = object().runtime().meshes();
  Vec3 p = object().position();
  if (mesh == kNoMesh) return {p, p};
  return lib.bounds(mesh).transformed(object().worldMatrix());
}

}  // namespace tess
