// Catalogue icons: each mesh drawn once in white from a fixed three-quarter view into a small
// texture with a transparent background, kept by mesh id. The UI tints it with the colour in
// use, so one texture serves every colour. Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <unordered_map>

#include "platform/mesh_drawer.h"

namespace tess {

class IconCache {
 public:
  explicit IconCache(MeshDrawer& drawer, int size = 128);
  ~IconCache();
  IconCache(const IconCache&) = delete;
  IconCache& operator=(const IconCache&) = delete;

  // The icon texture (2 size x 2 size RGBA with mipmaps, bottom row first as GL draws: sample it
  // with v flipped); 0 when the mesh is not in the library. Renders on first use: call outside of
  // other passes.
  GLuint icon(MeshId mesh, const MeshLibrary& meshes);

 private:
  GLuint render(MeshId mesh, const MeshLibrary& meshes);

  MeshDrawer& drawer_;
  int size_;
  GLuint fbo_ = 0, depthBuffer_ = 0;
  const MeshLibrary* library_ = nullptr;
  std::unordered_map<MeshId, GLuint> icons_;
};

}  // namespace tess
