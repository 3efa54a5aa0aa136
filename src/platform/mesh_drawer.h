// The instanced mesh pass shared by the scene and the catalogue icons: uploads each mesh of a
// MeshLibrary once, groups draw items by mesh and draws each group with one instanced call
// (model matrix and colour per instance), so draw calls follow the number of distinct meshes,
// not the number of items. Meshes that are plain boxes (box_shape.h) share one group whatever
// their size: one unit box, scaled per instance. Needs a current GL context for its whole life.
//
// Besides the colour (output 0) the pass writes a surface record (output 1, when the target
// has one): the normal, an outline id per item and the selection flag, for the post pass.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render_view.h"
#include "platform/camera_matrices.h"
#include "platform/draw_pacer.h"
#include "platform/item_copy.h"
#include "platform/view_frustum.h"

namespace tess {

// One directional light with wrap, a sky/ground hemisphere ambient and distance fog, in the
// colour space of the items' colours.
struct Lighting {
  // World direction toward the light: high and a little to the left of a camera at yaw 0,
  // so tops, left sides, fronts and right sides each get their own shade.
  Vec3 toLight = glm::normalize(Vec3(-0.45f, 1.0f, -0.25f));
  Vec3 lightColor{0.66f, 0.64f, 0.60f};
  Vec3 skyAmbient{0.42f, 0.45f, 0.52f};
  Vec3 groundAmbient{0.24f, 0.23f, 0.22f};
  float specular = 0.10f;
  Color fogColor;
  float fogStart = 0, fogEnd = 0;  // fogEnd <= fogStart: no fog
  // Depth textures in compare mode seen through shadowViewProj: what stands still and what
  // moves; 0 draws no shadows (shadowMoving 0: nothing moves).
  GLuint shadowMap = 0, shadowMoving = 0;
  Mat4 shadowViewProj{1};
  float shadowTexel = 0;         // one texel of the map in its uv
  float shadowStrength = 0.85f;  // share of the direct light a shadow takes away
};

struct DrawOptions {
  std::vector<MeshId> seamless;  // their items share one outline id (meshes as drawn)
  // Meshes drawn in place of the items' own; copies of items drawn after them (with the outline
  // id of the item they copy; index items.size() + k for the include test).
  const MeshSubstitutes* substitutes = nullptr;
  const std::vector<ItemCopy>* copies = nullptr;
  MeshId tinted = kNoMesh;  // its items are drawn in `tint`, whatever their colour
  Color tint;
  // When set, items whose bounds lie wholly outside it are left out (no vertex work for them).
  const ViewFrustum* visibleIn = nullptr;
  // When set, only the items (by index) it accepts are drawn.
  std::function<bool(std::size_t)> include;
};

struct DrawStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;
};

class MeshDrawer {
 public:
  // depthOnly: a drawer for shadow maps, without the colour program.
  explicit MeshDrawer(bool depthOnly = false);
  ~MeshDrawer();
  MeshDrawer(const MeshDrawer&) = delete;
  MeshDrawer& operator=(const MeshDrawer&) = delete;

  bool ok() const { return depthOnly_ ? depthProgram_ != 0 : program_ != 0; }

  // Draws the items into the bound framebuffer with depth testing and back-face culling;
  // opaque items first, then translucent ones (colour alpha < 1) blended. Items whose mesh
  // is not in the library are skipped.
  DrawStats draw(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                 const ViewProjection& camera, Vec3 eye, const Lighting& lighting);

  // The same in steps, so that a shadow pass can reuse the grouped instances: prepare() sorts
  // and uploads, drawDepth() draws the opaque groups' depth only (what casts no shadow is left
  // out by the options' include), drawPrepared() draws the colour pass.
  void prepare(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
               const DrawOptions& options = {});
  DrawStats drawDepth(const Mat4& viewProj);
  DrawStats drawPrepared(const ViewProjection& camera, Vec3 eye, const Lighting& lighting,
                         bool opaque = true, bool translucent = true);
  bool anyTranslucent() const;

 private:
  struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  // 56 bytes: what a draw needs of an item, small because a big build holds tens of thousands.
  struct Instance {
    Vec4 rows[3];                       // the model matrix's first three rows (affine)
    std::array<std::uint8_t, 4> color;  // unorm
    std::array<std::uint8_t, 4> mark;   // outline id 1..255 (0: none), selected 0 or 1, unused
  };
  struct Group {
    MeshId mesh = kNoMesh;
    bool translucent = false;
    std::size_t first = 0, count = 0;
  };

  // Drawn in place of every box-shaped mesh; no library holds this id.
  static constexpr MeshId kUnitBox = ~MeshId(0);

  void useLibrary(const MeshLibrary& meshes);
  const GpuMesh& gpuMesh(MeshId id, const MeshLibrary& meshes);
  // What an item of `mesh` is drawn with: the unit box for a box-shaped mesh, else itself.
  MeshId groupMesh(MeshId mesh, const MeshLibrary& meshes);
  void releaseMeshes();
  void buildGroups(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                   const DrawOptions& options);
  static Instance instanceOf(const Mat4& model, const Color& c, std::uint8_t id, bool selected);
  void fillInstances(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                     const DrawOptions& options, Instance* out) const;
  void uploadInstances(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                       const DrawOptions& options);
  void setUniforms(const ViewProjection& camera, Vec3 eye, const Lighting& lighting);
  void bindInstances(const GpuMesh& m, std::size_t first);
  void drawGroup(const Group& g, DrawPacer& pacer, DrawStats& stats, bool split);
  void buildDepthProgram();

  GLuint program_ = 0;
  GLuint instanceBuffer_ = 0;
  GLint uViewProj_ = -1, uEye_ = -1, uToLight_ = -1, uLightColor_ = -1, uSkyAmbient_ = -1,
        uGroundAmbient_ = -1, uSpecular_ = -1, uFogColor_ = -1, uFog_ = -1, uShadowMap_ = -1,
        uShadowMoving_ = -1, uShadowViewProj_ = -1, uShadow_ = -1;
  bool depthOnly_ = false;
  GLuint depthProgram_ = 0;
  bool depthTried_ = false;  // built, or failed to build
  GLint uDepthViewProj_ = -1;
  const MeshLibrary* library_ = nullptr;  // the cache below belongs to this library
  std::unordered_map<MeshId, GpuMesh> meshes_;
  enum class Shape : std::uint8_t { Unknown, Box, Other };
  std::vector<Shape> shapes_;  // by mesh id, of library_'s meshes
  std::vector<Group> groups_;
  std::size_t instanceCount_ = 0;
  std::unordered_map<std::uint64_t, std::size_t> groupIndex_;
  std::vector<std::uint32_t> groupOf_;  // per item of the last prepare: its group, or none
};

}  // namespace tess
