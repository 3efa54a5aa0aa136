/*
 * Measures the generated brick, insert and ground meshes and their collision boxes without drawing
 * them. checkMesh walks the triangles once, reports broken indices, normals or winding, and
 * returns sums from which expectClosedOutward judges whether the surface is closed and faces
 * outward. The tests then compare bounds and volume with the sizes in the catalogue. Colliders are
 * held to the same footprint but kept slightly inside it. The last test checks that registering
 * all of these meshes twice leaves one copy of each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "content/brick_meshes.h"

namespace tess::content {
namespace {

constexpr float kEps = 1e-4f;

struct Solid {
  Vec3 vectorArea{0};  // zero for a closed surface
  float volume = 0;    // positive when faces point outward
  float area = 0;
};

// Checks what a renderer and a physics step rely on and measures the enclosed volume.
Solid checkMesh(const MeshData& m) {
  Solid s;
  // Normals are read with the same index as positions, so the two arrays must run in parallel.
  EXPECT_EQ(m.positions.size(), m.normals.size());
  EXPECT_FALSE(m.indices.empty());
  EXPECT_EQ(m.indices.size() % 3, 0u);
  for (std::uint32_t i : m.indices) {
    // ADD_FAILURE does not stop the function, so it returns here before the triangle loop could
    // read past the arrays. The sums stay zero, and the caller's closedness check then fails too.
    if (i >= m.positions.size()) {
      ADD_FAILURE() << "index " << i << " out of range";
      return s;
    }
  }
  for (const Vec3& n : m.normals) {
    EXPECT_NEAR(glm::length(n), 1.f, kEps);
  }
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
    const Vec3 a = m.positions[ia], b = m.positions[ib], c = m.positions[ic];
    const Vec3 cross = glm::cross(b - a, c - a);
    const float twiceArea = glm::length(cross);
    EXPECT_GT(twiceArea, 1e-6f) << "degenerate triangle " << t / 3;
    // A sliver has no usable direction, and dividing by its length below would give infinities or
    // NaN.
    if (twiceArea <= 1e-6f) continue;
    // Flat shading, and counter-clockwise seen from the side the normal points to.
    for (std::uint32_t i : {ia, ib, ic}) {
      // The normalised cross product is the geometric normal. A dot product above 0.999 allows
      // about 2.5 degrees between it and the stored one; reversed winding would give -1.
      EXPECT_GT(glm::dot(cross / twiceArea, m.normals[i]), 0.999f) << "triangle " << t / 3;
    }
    // Half the cross product is the triangle's area pointing along its normal. Over a closed
    // surface these cancel; a missing face leaves its own area behind.
    s.vectorArea += cross * 0.5f;
    // Signed volume of the tetrahedron from the origin to this triangle. Faces turned away from
    // the origin add and faces turned toward it subtract, so for a closed surface the sum is the
    // enclosed volume wherever the mesh sits.
    s.volume += glm::dot(a, glm::cross(b, c)) / 6.f;
    s.area += twiceArea * 0.5f;
  }
  return s;
}

void expectClosedOutward(const Solid& s) {
  // The limit scales with the area, since rounding error in the sum grows with the size of the
  // mesh.
  EXPECT_LT(glm::length(s.vectorArea), 1e-4f * s.area) << "surface not closed";
  EXPECT_GT(s.volume, 0.f) << "faces point inward";
}

float studVolume() {
  // Area of a regular polygon, n/2 * r * r * sin(2 * pi / n), times the height. For n = 4 and r =
  // 1 the area is 2, the square inside a unit circle. The round formula with pi would overstate
  // the volume of a stud with flat sides.
  return 0.5f * kStudSides * kStudRadius * kStudRadius *
         std::sin(2 * std::numbers::pi_v<float> / kStudSides) * kStudHeight;
}

// A slope one cell deep is all incline, with no flat row to carry studs, whatever hasStuds() says.
bool studded(const BrickKind& k) {
  return k.hasStuds() && !(k.shape == BrickShape::Slope && k.cellsZ == 1);
}

TEST(BrickMeshes, EveryKindIsClosedOutwardAndFillsItsFootprint) {
  for (const BrickKind& k : brickKinds()) {
    SCOPED_TRACE(k.templateName);
    const MeshData mesh = brickMesh(k);
    expectClosedOutward(checkMesh(mesh));
    const Aabb b = mesh.bounds();
    const float top = k.bodyHeight + (studded(k) ? kStudHeight : 0.f);
    EXPECT_NEAR(b.min.y, 0, kEps);
    EXPECT_NEAR(b.max.y, top, kEps);
    // A figure need not fill its cells, so it only has to stay within them; the other shapes must
    // reach all four edges.
    if (k.shape == BrickShape::Figure) {
      EXPECT_GE(b.min.x, -k.width() / 2 - kEps);
      EXPECT_LE(b.max.x, k.width() / 2 + kEps);
      EXPECT_GE(b.min.z, -k.depth() / 2 - kEps);
      EXPECT_LE(b.max.z, k.depth() / 2 + kEps);
      EXPECT_NEAR(k.bodyHeight, 2.4f, 0.2f);
    } else {
      EXPECT_NEAR(b.min.x, -k.width() / 2, kEps);
      EXPECT_NEAR(b.max.x, k.width() / 2, kEps);
      EXPECT_NEAR(b.min.z, -k.depth() / 2, kEps);
      EXPECT_NEAR(b.max.z, k.depth() / 2, kEps);
    }
  }
}

TEST(BrickMeshes, BoxShapedKindsHaveTheBodyAndOneStudPerCell) {
  for (const BrickKind& k : brickKinds()) {
    if (k.shape != BrickShape::Brick && k.shape != BrickShape::Plate &&
        k.shape != BrickShape::Tile) {
      continue;
    }
    SCOPED_TRACE(k.templateName);
    // Body box plus one stud per cell. The exact sum only holds if studs rest on the top face
    // without sinking in and no hollow is cut underneath.
    const float expected = k.width() * k.depth() * k.bodyHeight +
                           (k.hasStuds() ? float(k.cellsX * k.cellsZ) * studVolume() : 0.f);
    EXPECT_NEAR(checkMesh(brickMesh(k)).volume, expected, 1e-3f * expected);
    // A brick is three plates high: 3 * 0.2576 = 0.7728.
    EXPECT_NEAR(k.bodyHeight, k.shape == BrickShape::Brick ? 0.7728f : 0.2576f, kEps);
  }
}

TEST(BrickMeshes, OutKindsHaveAnInsertInsideTheirFootprint) {
  for (const BrickKind& k : brickKinds()) {
    const MeshData insert = brickChildMesh(k);
    if (!k.colorOnFirstChild) {
      // Kinds without an insert return an empty mesh, which must not go through checkMesh, as that
      // demands at least one triangle.
      EXPECT_TRUE(insert.positions.empty()) << k.templateName;
      continue;
    }
    SCOPED_TRACE(k.templateName);
    expectClosedOutward(checkMesh(insert));
    const Aabb b = insert.bounds();
    EXPECT_GE(b.min.x, -k.width() / 2);
    EXPECT_LE(b.max.x, k.width() / 2);
    EXPECT_GE(b.min.z, -k.depth() / 2);
    EXPECT_LE(b.max.z, k.depth() / 2);
    EXPECT_GE(b.min.y, 0.f);
    EXPECT_LE(b.max.y, k.bodyHeight);
  }
}

TEST(BrickColliders, StayInsideTheBodyClearOfNeighboursAndReachItsTop) {
  // Gap left at each side, so two bricks side by side have their boxes 0.02 apart instead of
  // touching.
  constexpr float kInset = 0.01f;
  for (const BrickKind& k : brickKinds()) {
    SCOPED_TRACE(k.templateName);
    const auto boxes = brickColliders(k);
    ASSERT_FALSE(boxes.empty());
    // Start values that the first box replaces. The extremes are taken over all boxes together, so
    // one may hold the bottom and another the top.
    float top = 0, bottom = 1e9f;
    for (const BoxShape& box : boxes) {
      const Vec3 lo = box.center - box.halfExtents, hi = box.center + box.halfExtents;
      EXPECT_GT(box.halfExtents.x, 0.f);
      EXPECT_GT(box.halfExtents.y, 0.f);
      EXPECT_GT(box.halfExtents.z, 0.f);
      EXPECT_GE(lo.x, -k.width() / 2 + kInset - kEps);
      EXPECT_LE(hi.x, k.width() / 2 - kInset + kEps);
      EXPECT_GE(lo.z, -k.depth() / 2 + kInset - kEps);
      EXPECT_LE(hi.z, k.depth() / 2 - kInset + kEps);
      EXPECT_GE(lo.y, 0.005f - kEps);
      top = std::max(top, hi.y);
      bottom = std::min(bottom, lo.y);
    }
    EXPECT_NEAR(bottom, 0.005f, kEps);
    // Studs are not part of the body; a slope without a flat row has no full-height part.
    EXPECT_LE(top, k.bodyHeight + kEps);
    if (!(k.shape == BrickShape::Slope && k.cellsZ == 1)) {
      EXPECT_NEAR(top, k.bodyHeight, kEps);
    }
  }
}

TEST(GroundTile, SlabSurfaceAtTheTileTopWithAMatchingCollider) {
  const MeshData mesh = groundTileMesh();
  expectClosedOutward(checkMesh(mesh));
  const Aabb b = mesh.bounds();
  EXPECT_NEAR(b.min.x, -kGroundTileWidth / 2, kEps);
  EXPECT_NEAR(b.max.x, kGroundTileWidth / 2, kEps);
  EXPECT_NEAR(b.min.z, -kGroundTileDepth / 2, kEps);
  EXPECT_NEAR(b.max.z, kGroundTileDepth / 2, kEps);
  EXPECT_LE(b.max.y, kGroundTileTop + kStudHeight + kEps);
  EXPECT_LT(mesh.indices.size() / 3, 1000u) << "80 tiles draw at once";

  const auto boxes = groundTileColliders();
  ASSERT_EQ(boxes.size(), 1u);
  const Vec3 lo = boxes[0].center - boxes[0].halfExtents;
  const Vec3 hi = boxes[0].center + boxes[0].halfExtents;
  EXPECT_NEAR(hi.y, kGroundTileTop, kEps);
  // The collider goes as deep as the visible slab, while its top stops at the tile surface and
  // leaves out any studs.
  EXPECT_NEAR(lo.y, b.min.y, kEps);
  EXPECT_NEAR(hi.x - lo.x, kGroundTileWidth, kEps);
  EXPECT_NEAR(hi.z - lo.z, kGroundTileDepth, kEps);
}

TEST(ContentMeshes, RegisterEveryBrickInsertAndTheGroundTileOnce) {
  MeshLibrary library;
  addContentMeshes(library);
  addContentMeshes(library);  // a second pass adds nothing
  // Starts at 1 for the ground tile. With 37 kinds, two of them with an insert, the total is 1 +
  // 37 + 2 = 40.
  std::size_t expected = 1;
  for (const BrickKind& k : brickKinds()) {
    EXPECT_NE(library.find(brickMeshName(k)), kNoMesh) << k.templateName;
    expected += k.colorOnFirstChild ? 2 : 1;
    if (k.colorOnFirstChild) {
      EXPECT_NE(library.find(brickChildMeshName(k)), kNoMesh);
    }
  }
  EXPECT_NE(library.find(std::string(kGroundTileMeshName)), kNoMesh);
  EXPECT_EQ(library.size(), expected);
}

}  // namespace
}  // namespace tess::content
