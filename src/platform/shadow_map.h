// A directional shadow map: a depth texture in compare mode (hardware-filtered compares for
// soft edges) and the light's view-projection fitted around the opaque items, so its texels
// are spent where the bricks are. Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <span>
#include <vector>

#include "engine/render_view.h"
#include "platform/item_copy.h"

namespace tess {

class ShadowMap {
 public:
  explicit ShadowMap(int size = 1024);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  bool ok() const { return ok_; }
  int size() const { return size_; }
  GLuint texture() const { return texture_; }

  // An orthographic view along -toLight that holds the world bounds of the opaque items
  // (the boxes of their meshes as drawn; meshes in `skip` left out), at most `reach` from the
  // bounds' centre in each direction.
  static Mat4 fit(std::span<const DrawItem> items, const MeshLibrary& meshes, Vec3 toLight,
                  const std::vector<MeshId>& skip = {},
                  const MeshSubstitutes* substitutes = nullptr, float reach = 120);

  // Binds the map's framebuffer, clears it and sets the viewport; draw depth after this.
  void begin();

 private:
  int size_;
  bool ok_ = false;
  GLuint texture_ = 0, fbo_ = 0;
};

}  // namespace tess
