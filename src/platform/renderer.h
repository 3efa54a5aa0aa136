// SceneRenderer draws the 3D part of a FrameView: clears to the sky colour, then every DrawItem lit
// by one soft directional light, instanced by mesh (see mesh_drawer.h). The UI goes on top in a
// separate pass (ui_renderer.h). Needs a current GL context for its whole life.
#pragma once

#include "platform/mesh_drawer.h"

namespace tess {

class SceneRenderer {
 public:
  SceneRenderer() = default;

  bool ok() const { return drawer_.ok(); }

  // Draws into the bound framebuffer over the whole drawable (width x height pixels). The
  // camera's aspect is width / height, so the engine's screen size should equal the drawable.
  void draw(const FrameView& frame, const MeshLibrary& meshes, int width, int height);

  // Counters of the last draw().
  const DrawStats& lastFrame() const { return stats_; }

  Lighting& lighting() { return lighting_; }
  MeshDrawer& meshDrawer() { return drawer_; }

 private:
  MeshDrawer drawer_;
  Lighting lighting_;
  DrawStats stats_;
};

}  // namespace tess
