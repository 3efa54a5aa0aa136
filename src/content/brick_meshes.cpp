#include "content/brick_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tess::content {
namespace {

constexpr float kColliderInset = 0.01f;     // bricks side by side must not touch
constexpr float kColliderFloor = 0.005f;    // clear of the surface a brick stands on
constexpr float kSlopeLip = 0.2f;           // height of a slope's front edge
constexpr float kFrameBar = 0.2f;           // window and door posts
constexpr float kFrameBeam = kPlateHeight;  // window sill and head, door head
constexpr float kInsertOverlap = 0.01f;     // inserts reach into the frame: no coplanar faces
constexpr float kArchLintel = 0.25f;
constexpr int kRoundSides = 16;  // a multiple of 4 keeps bounds on the footprint
constexpr int kGroundStudSides = 8;

// Collects flat-shaded faces. Every face is given counter-clockwise seen from the side its
// outward normal points to; the normal is stated from the geometry, not derived from the
// winding, so that the mesh tests can check one against the other.
class MeshBuilder {
 public:
  void polygon(std::initializer_list<Vec3> ccw, Vec3 normal) {
    polygon(std::vector<Vec3>(ccw), normal);
  }

  // Convex polygon, triangulated as a fan.
  void polygon(const std::vector<Vec3>& ccw, Vec3 normal) {
    const auto first = std::uint32_t(mesh_.positions.size());
    for (const Vec3& p : ccw) {
      mesh_.positions.push_back(p);
      mesh_.normals.push_back(normal);
    }
    for (std::uint32_t i = 1; i + 1 < ccw.size(); ++i) {
      mesh_.indices.insert(mesh_.indices.end(), {first, first + i, first + i + 1});
    }
  }

  void box(Vec3 lo, Vec3 hi) {
    for (int axis = 0; axis < 3; ++axis) {
      face(axis, false, lo, hi);
      face(axis, true, lo, hi);
    }
  }

  // Closed vertical prism around (cx, cz); vertex k sits at angle 2 pi k / sides from +x
  // toward +z.
  void prism(float cx, float cz, float radius, float y0, float y1, int sides) {
    std::vector<Vec3> bottom, top;
    for (int k = 0; k < sides; ++k) {
      const float a = 2 * std::numbers::pi_v<float> * float(k) / float(sides);
      bottom.push_back({cx + radius * std::cos(a), y0, cz + radius * std::sin(a)});
      top.push_back({bottom.back().x, y1, bottom.back().z});
    }
    for (int k = 0; k < sides; ++k) {
      const int next = (k + 1) % sides;
      const float mid = 2 * std::numbers::pi_v<float> * (float(k) + 0.5f) / float(sides);
      polygon({bottom[k], top[k], top[next], bottom[next]}, {std::cos(mid), 0, std::sin(mid)});
    }
    polygon(bottom, {0, -1, 0});
    std::reverse(top.begin(), top.end());
    polygon(top, {0, 1, 0});
  }

  MeshData take() { return std::move(mesh_); }

 private:
  // One face of an axis-aligned box. With u, v the next two axes in cyclic order,
  // e_u x e_v = e_axis, so walking (lo,lo) (hi,lo) (hi,hi) (lo,hi) in (u, v) faces +axis.
  void face(int axis, bool positive, Vec3 lo, Vec3 hi) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    if (!positive) std::swap(u, v);
    std::array<Vec3, 4> corners;
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      Vec3 p;
      p[axis] = positive ? hi[axis] : lo[axis];
      p[u] = uv[i][0] > 0 ? hi[u] : lo[u];
      p[v] = uv[i][1] > 0 ? hi[v] : lo[v];
      corners[i] = p;
    }
    Vec3 normal{0};
    normal[axis] = positive ? 1.f : -1.f;
    polygon({corners[0], corners[1], corners[2], corners[3]}, normal);
  }

  MeshData mesh_;
};

struct Box {
  Vec3 lo, hi;
};

float cellCentre(int cells, int i) { return (float(i) + 0.5f - 0.5f * float(cells)) * kStudPitch; }

void addStuds(MeshBuilder& mesh, const std::vector<Vec3>& centres, int sides) {
  for (const Vec3& c : centres) mesh.prism(c.x, c.z, kStudRadius, c.y, c.y + kStudHeight, sides);
}

Box footprintBox(const BrickKind& k, float y0, float y1) {
  return {{-k.width() / 2, y0, -k.depth() / 2}, {k.width() / 2, y1, k.depth() / 2}};
}

// z where a slope's flat, studded back part begins; the back row stays flat when there is
// room for one.
float slopeTopStart(const BrickKind& k) {
  return k.cellsZ >= 2 ? k.depth() / 2 - kStudPitch : k.depth() / 2;
}

void addSlope(MeshBuilder& mesh, const BrickKind& k) {
  const float x0 = -k.width() / 2, x1 = k.width() / 2;
  const float zFront = -k.depth() / 2, zBack = k.depth() / 2, zTop = slopeTopStart(k);
  const float h = k.bodyHeight, lip = kSlopeLip;
  // Side profile in (z, y), walked so that it faces +x.
  std::vector<Vec3> side = {
      {x1, 0, zFront}, {x1, lip, zFront}, {x1, h, zTop}, {x1, h, zBack}, {x1, 0, zBack}};
  if (zTop >= zBack) side.erase(side.begin() + 3);
  mesh.polygon(side, {1, 0, 0});
  for (Vec3& p : side) p.x = x0;
  std::reverse(side.begin(), side.end());
  mesh.polygon(side, {-1, 0, 0});

  mesh.polygon({{x0, 0, zFront}, {x1, 0, zFront}, {x1, 0, zBack}, {x0, 0, zBack}}, {0, -1, 0});
  mesh.polygon({{x0, 0, zBack}, {x1, 0, zBack}, {x1, h, zBack}, {x0, h, zBack}}, {0, 0, 1});
  mesh.polygon({{x0, 0, zFront}, {x0, lip, zFront}, {x1, lip, zFront}, {x1, 0, zFront}},
               {0, 0, -1});
  const Vec3 slopeNormal = glm::normalize(Vec3{0, zTop - zFront, -(h - lip)});
  mesh.polygon({{x1, lip, zFront}, {x0, lip, zFront}, {x0, h, zTop}, {x1, h, zTop}}, slopeNormal);
  if (zTop < zBack) {
    mesh.polygon({{x0, h, zTop}, {x0, h, zBack}, {x1, h, zBack}, {x1, h, zTop}}, {0, 1, 0});
  }
}

// Pillars at both ends under a lintel across the middle cells.
std::vector<Box> archParts(const BrickKind& k) {
  const float x = k.width() / 2, z = k.depth() / 2, h = k.bodyHeight;
  const float inner = x - kStudPitch;
  return {{{-x, 0, -z}, {-inner, h, z}},
          {{inner, 0, -z}, {x, h, z}},
          {{-inner, h - kArchLintel, -z}, {inner, h, z}}};
}

// Posts and beams around the opening; a window has a sill, a door does not.
std::vector<Box> frameParts(const BrickKind& k) {
  const float x = k.width() / 2, z = k.depth() / 2, h = k.bodyHeight;
  const float bottom = k.shape == BrickShape::Window ? kFrameBeam : 0.f;
  std::vector<Box> parts = {{{-x, h - kFrameBeam, -z}, {x, h, z}},
                            {{-x, bottom, -z}, {-x + kFrameBar, h - kFrameBeam, z}},
                            {{x - kFrameBar, bottom, -z}, {x, h - kFrameBeam, z}}};
  if (bottom > 0) parts.push_back({{-x, 0, -z}, {x, bottom, z}});
  return parts;
}

// The figure stands in a 2x1 footprint: arms reach its sides, the head is a short prism.
constexpr float kLegTop = 0.9f, kHipTop = 1.05f, kShoulder = 1.85f, kNeckTop = 1.95f;
constexpr float kHalfHips = 0.5f, kHalfBodyDepth = 0.25f, kHeadRadius = 0.3f;

std::vector<Box> figureBoxes(const BrickKind& k) {
  const float arm = k.width() / 2;
  return {{{-kHalfHips, 0, -kHalfBodyDepth}, {-0.02f, kLegTop, kHalfBodyDepth}},
          {{0.02f, 0, -kHalfBodyDepth}, {kHalfHips, kLegTop, kHalfBodyDepth}},
          {{-kHalfHips, kLegTop, -kHalfBodyDepth}, {kHalfHips, kHipTop, kHalfBodyDepth}},
          {{-kHalfHips, kHipTop, -0.22f}, {kHalfHips, kShoulder, 0.22f}},
          {{-arm, 1.1f, -0.14f}, {-kHalfHips, kShoulder, 0.14f}},
          {{kHalfHips, 1.1f, -0.14f}, {arm, kShoulder, 0.14f}},
          {{-0.12f, kShoulder, -0.12f}, {0.12f, kNeckTop, 0.12f}}};
}

void addBoxes(MeshBuilder& mesh, const std::vector<Box>& boxes) {
  for (const Box& b : boxes) mesh.box(b.lo, b.hi);
}

BoxShape colliderBox(Box b) {
  b.lo.x += kColliderInset;
  b.lo.z += kColliderInset;
  b.hi.x -= kColliderInset;
  b.hi.z -= kColliderInset;
  b.lo.y = std::max(b.lo.y, kColliderFloor);
  return {(b.lo + b.hi) * 0.5f, (b.hi - b.lo) * 0.5f};
}

// The centres of the cells of rows zFrom..cellsZ-1 at height y.
std::vector<Vec3> cellCentres(int cellsX, int cellsZ, float y, int zFrom = 0) {
  std::vector<Vec3> centres;
  for (int i = 0; i < cellsX; ++i) {
    for (int j = zFrom; j < cellsZ; ++j) {
      centres.push_back({cellCentre(cellsX, i), y, cellCentre(cellsZ, j)});
    }
  }
  return centres;
}

}  // namespace

std::vector<Vec3> brickStudCentres(const BrickKind& k) {
  if (!k.hasStuds()) return {};
  if (k.shape == BrickShape::Slope) {
    if (slopeTopStart(k) >= k.depth() / 2) return {};
    return cellCentres(k.cellsX, k.cellsZ, k.bodyHeight, k.cellsZ - 1);  // the flat back row
  }
  return cellCentres(k.cellsX, k.cellsZ, k.bodyHeight);
}

std::vector<Vec3> brickFootprintCells(const BrickKind& k) {
  return cellCentres(k.cellsX, k.cellsZ, 0);
}

std::vector<Vec3> groundTileStudCentres() {
  const int cellsX = int(std::lround(kGroundTileWidth / kStudPitch));
  const int cellsZ = int(std::lround(kGroundTileDepth / kStudPitch));
  return cellCentres(cellsX, cellsZ, kGroundTileTop);
}

MeshData studMesh(int sides) {
  MeshBuilder mesh;
  mesh.prism(0, 0, kStudRadius, 0, kStudHeight, sides);
  MeshData m = mesh.take();
  // The bottom cap sits on the surface below and is never seen.
  const std::size_t capStart = m.indices.size() - 2 * std::size_t(sides - 2) * 3;
  m.indices.erase(m.indices.begin() + std::ptrdiff_t(capStart),
                  m.indices.begin() + std::ptrdiff_t(capStart + std::size_t(sides - 2) * 3));
  return m;
}

namespace {

MeshData bodyMesh(const BrickKind& k, bool withStuds) {
  MeshBuilder mesh;
  const float h = k.bodyHeight;
  switch (k.shape) {
    case BrickShape::Brick:
    case BrickShape::Plate:
    case BrickShape::Tile: {
      const Box body = footprintBox(k, 0, h);
      mesh.box(body.lo, body.hi);
      break;
    }
    case BrickShape::Round:
      mesh.prism(0, 0, k.width() / 2, 0, h, kRoundSides);
      break;
    case BrickShape::Slope:
      addSlope(mesh, k);
      break;
    case BrickShape::Arch:
      addBoxes(mesh, archParts(k));
      break;
    case BrickShape::Window:
    case BrickShape::Door:
      addBoxes(mesh, frameParts(k));
      break;
    case BrickShape::Figure:
      addBoxes(mesh, figureBoxes(k));
      mesh.prism(0, 0, kHeadRadius, kNeckTop, h, 8);
      break;
  }
  if (withStuds) addStuds(mesh, brickStudCentres(k), kStudSides);
  return mesh.take();
}

}  // namespace

MeshData brickMesh(const BrickKind& k) { return bodyMesh(k, true); }
MeshData brickBodyMesh(const BrickKind& k) { return bodyMesh(k, false); }

MeshData brickChildMesh(const BrickKind& k) {
  MeshBuilder mesh;
  if (k.frame != Frame::WithInsert) return mesh.take();
  const float x = k.width() / 2 - kFrameBar + kInsertOverlap;
  const float top = k.bodyHeight - kFrameBeam + kInsertOverlap;
  if (k.shape == BrickShape::Window) {
    mesh.box({-x, kFrameBeam - kInsertOverlap, -0.06f}, {x, top, 0.06f});
  } else {
    mesh.box({-x, 0, -0.08f}, {x, top, 0.08f});
    // A knob on the front of the leaf.
    const float knobX = x - 0.25f, knobY = 0.45f * k.bodyHeight;
    mesh.box({knobX - 0.06f, knobY - 0.06f, -0.16f}, {knobX + 0.06f, knobY + 0.06f, -0.08f});
  }
  return mesh.take();
}

std::vector<BoxShape> brickColliders(const BrickKind& k) {
  std::vector<Box> boxes;
  switch (k.shape) {
    case BrickShape::Brick:
    case BrickShape::Plate:
    case BrickShape::Tile:
    case BrickShape::Round:
    case BrickShape::Window:  // the insert fills the opening
    case BrickShape::Door:
      boxes = {footprintBox(k, 0, k.bodyHeight)};
      break;
    case BrickShape::Slope: {
      // Full height behind the slope, half way up the slope in front of it.
      const float zTop = slopeTopStart(k), mid = 0.5f * (kSlopeLip + k.bodyHeight);
      Box front = footprintBox(k, 0, mid);
      front.hi.z = zTop;
      boxes = {front};
      if (zTop < k.depth() / 2) {
        Box back = footprintBox(k, 0, k.bodyHeight);
        back.lo.z = zTop;
        boxes.push_back(back);
      }
      break;
    }
    case BrickShape::Arch:
      boxes = archParts(k);
      break;
    case BrickShape::Figure:
      boxes = {{{-k.width() / 2, 0, -kHalfBodyDepth}, {k.width() / 2, kShoulder, kHalfBodyDepth}},
               {{-kHeadRadius, kShoulder, -kHeadRadius}, {kHeadRadius, k.bodyHeight, kHeadRadius}}};
      break;
  }
  std::vector<BoxShape> shapes;
  for (const Box& b : boxes) shapes.push_back(colliderBox(b));
  return shapes;
}

namespace {

MeshData groundSlab(bool withStuds) {
  MeshBuilder mesh;
  const float x = kGroundTileWidth / 2, z = kGroundTileDepth / 2;
  mesh.box({-x, kGroundTileTop - kGroundTileThickness, -z}, {x, kGroundTileTop, z});
  if (withStuds) addStuds(mesh, groundTileStudCentres(), kGroundStudSides);
  return mesh.take();
}

}  // namespace

std::vector<ShapeBox> brickShapeBoxes(const BrickKind& k) {
  std::vector<Box> boxes;
  if (k.shape == BrickShape::Arch) boxes = archParts(k);
  if (k.shape == BrickShape::Window || k.shape == BrickShape::Door) boxes = frameParts(k);
  if (k.shape == BrickShape::Figure) {
    boxes = figureBoxes(k);
    boxes.push_back(
        {{-kHeadRadius, kNeckTop, -kHeadRadius}, {kHeadRadius, k.bodyHeight, kHeadRadius}});
  }
  std::vector<ShapeBox> out;
  for (const Box& b : boxes) out.push_back({b.lo, b.hi});
  return out;
}

std::vector<ShapeBox> brickInsertBoxes(const BrickKind& k) {
  if (!k.colorOnFirstChild) return {};
  const float x = k.width() / 2 - kFrameBar, top = k.bodyHeight - kFrameBeam;
  if (k.shape == BrickShape::Window) return {{{-x, kFrameBeam, -0.06f}, {x, top, 0.06f}}};
  const float knobX = x + kInsertOverlap - 0.25f, knobY = 0.45f * k.bodyHeight;
  return {{{-x, 0, -0.08f}, {x, top, 0.08f}},
          {{knobX - 0.06f, knobY - 0.06f, -0.16f}, {knobX + 0.06f, knobY + 0.06f, -0.08f}}};
}

std::vector<Vec2> slopeProfile(const BrickKind& k) {
  const float zFront = -k.depth() / 2, zBack = k.depth() / 2, zTop = slopeTopStart(k);
  std::vector<Vec2> p = {
      {zFront, 0}, {zBack, 0}, {zBack, k.bodyHeight}, {zTop, k.bodyHeight}, {zFront, kSlopeLip}};
  if (zTop >= zBack) p.erase(p.begin() + 3);
  return p;
}

MeshData groundTileMesh() { return groundSlab(true); }
MeshData groundTileBodyMesh() { return groundSlab(false); }

std::vector<BoxShape> groundTileColliders() {
  // Tiles are static and may touch each other: no inset.
  const float halfThickness = kGroundTileThickness / 2;
  return {{{0, kGroundTileTop - halfThickness, 0},
           {kGroundTileWidth / 2, halfThickness, kGroundTileDepth / 2}}};
}

std::string brickMeshName(const BrickKind& k) { return "brick/" + std::string(k.templateName); }

std::string brickChildMeshName(const BrickKind& k) { return brickMeshName(k) + "/insert"; }

namespace {

constexpr int kStudLods[] = {kStudSides, 6, 4};  // sides, nearest first
constexpr float kStudLodFrom[] = {0, 16, 40};    // view distance where each begins

std::string bodyName(const std::string& meshName) { return meshName + "/body"; }
std::string studName(int sides) { return "stud/" + std::to_string(sides); }

}  // namespace

void addContentMeshes(MeshLibrary& library) {
  for (const BrickKind& k : brickKinds()) {
    library.add(brickMeshName(k), brickMesh(k));
    if (k.frame == Frame::WithInsert) library.add(brickChildMeshName(k), brickChildMesh(k));
  }
  library.add(std::string(kGroundTileMeshName), groundTileMesh());
}

void addStudDrawingMeshes(MeshLibrary& library) {
  for (const BrickKind& k : brickKinds()) library.add(bodyName(brickMeshName(k)), brickBodyMesh(k));
  library.add(bodyName(std::string(kGroundTileMeshName)), groundTileBodyMesh());
  for (int sides : kStudLods) library.add(studName(sides), studMesh(sides));
}

StudDrawing studDrawing(const MeshLibrary& library) {
  StudDrawing d;
  for (std::size_t i = 0; i < std::size(kStudLods); ++i) {
    d.levels.push_back({library.find(studName(kStudLods[i])), kStudLodFrom[i]});
  }
  auto layout = [&](const std::string& name, std::vector<Vec3> studs, std::vector<Vec3> cells) {
    MeshId mesh = library.find(name), body = library.find(bodyName(name));
    if (mesh != kNoMesh && body != kNoMesh)
      d.layouts.push_back({mesh, body, std::move(studs), std::move(cells)});
  };
  for (const BrickKind& k : brickKinds()) {
    layout(brickMeshName(k), brickStudCentres(k), brickFootprintCells(k));
  }
  layout(std::string(kGroundTileMeshName), groundTileStudCentres(), {});  // nothing lies under it
  return d;
}

}  // namespace tess::content
