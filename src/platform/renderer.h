// SceneRenderer draws the 3D part of a FrameView: the items lit by one soft directional light,
// instanced by mesh (see mesh_drawer.h), into an offscreen target, then a post pass to the
// screen (post_pass.h): edges between items, a glow around the selected one and, at high
// quality, a shadow map from the light (shadow_map.h) and contact darkening. Where nothing is
// drawn the screen shows the sky colour. The UI goes on top in a separate pass
// (ui_renderer.h). Needs a current GL context for its whole life.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/mesh_drawer.h"
#include "platform/post_pass.h"
#include "platform/scene_target.h"
#include "platform/shadow_pass.h"
#include "platform/stud_expander.h"

namespace tess {

enum class RenderQuality { Low, High };  // Low: no shadow map, no contact darkening

struct RenderStats : DrawStats {
  bool shadowRedrawn = false;  // the map of what stands still
  std::size_t movingShadowCasters = 0;
  std::size_t studsDrawn = 0, studsCovered = 0;
  int shadowDrawCalls = 0;
  std::int64_t shadowTriangles = 0;
  int postDrawCalls = 0;
};

class SceneRenderer {
 public:
  // samples: multisampling of the offscreen target (0 or 1: none).
  explicit SceneRenderer(int samples = 0);

  bool ok() const { return drawer_.ok() && post_.ok(); }

  // Draws into the bound framebuffer over the whole drawable (width x height pixels). The
  // camera's aspect is width / height, so the engine's screen size should equal the drawable.
  void draw(const FrameView& frame, const MeshLibrary& meshes, int width, int height);

  // Counters of the last draw(); drawCalls and triangles are the colour pass's.
  const RenderStats& lastFrame() const { return stats_; }

  void setQuality(RenderQuality quality) { quality_ = quality; }
  RenderQuality quality() const { return quality_; }
  // Meshes whose items read as one surface (the tiles of a plate): no edges between them.
  void setSeamless(std::vector<MeshId> meshes);
  // How studded meshes are drawn (stud_expander.h); their studs cast no shadow.
  void setStuds(StudDrawing drawing);
  // Meshes left out of the shadow map (small details whose shadows would not show).
  void setShadowless(std::vector<MeshId> meshes) {
    shadowless_ = std::move(meshes);
    shadows_.invalidate();
  }
  // The ground around the scene: drawn in a tone of the sky's colour that fades into the sky
  // toward the horizon, so the backdrop's colour still shows around the plate. No shadow
  // caster, and outside the shadow map's fit.
  void setHorizon(MeshId mesh) { horizon_ = mesh; }

  Lighting& lighting() { return lighting_; }
  PostSettings& post() { return postSettings_; }
  MeshDrawer& meshDrawer() { return drawer_; }

 private:
  Vec4 selectedBox(const FrameView& frame, const MeshLibrary& meshes, const Mat4& viewProj) const;

  MeshDrawer drawer_;
  SceneTarget target_;
  PostPass post_;
  ShadowPass shadows_;
  int samples_;
  RenderQuality quality_ = RenderQuality::High;
  void refreshSeamless();

  std::vector<MeshId> seamless_, seamlessDrawn_, shadowless_, studMeshes_;
  std::vector<std::pair<MeshId, MeshId>> bodies_;  // studded mesh, its body
  StudExpander studs_;
  std::vector<ItemCopy> studCopies_;  // the frame's visible studs
  MeshId horizon_ = kNoMesh;
  Lighting lighting_;
  PostSettings postSettings_;
  RenderStats stats_;
};

}  // namespace tess
