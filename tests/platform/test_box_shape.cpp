// Which meshes may be drawn as a scaled unit box: exactly their own bounds' box, no more.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/box_shape.h"

namespace tess {
namespace {

// Takes the mesh by value, so each case edits its own copy and the shared box stays whole for the
// next one.
MeshData changed(MeshData m, const std::function<void(MeshData&)>& change) {
  change(m);
  return m;
}

MeshData raised(MeshData m, Vec3 by) {
  for (Vec3& p : m.positions) p += by;
  return m;
}

TEST(BoxShape, OnlyAWholeOutwardBoxWithItsFacesNormalsIsOne) {
  // The edits below rely on the mesh's layout: four vertices and six indices per face, face after
  // face.
  const MeshData box = makeBoxMesh({2, 1, 3});
  struct Case {
    const char* name;
    MeshData mesh;
    bool isBox;
  };
  const Case cases[] = {
      {"a box", box, true},
      {"a box standing on y 0", raised(box, {0, 0.5f, 0}), true},
      {"the same faces cut along the other diagonal",
       changed(box,
               [](MeshData& m) {
                 // Face f owns vertices 4f to 4f+3 and indices 6f to 6f+5; face 1 becomes 4,5,7
                 // and 5,6,7, with the same winding.
                 for (std::size_t f = 0; f < 6; ++f) {
                   const auto b = std::uint32_t(f * 4);
                   const std::uint32_t other[] = {b, b + 1, b + 3, b + 1, b + 2, b + 3};
                   std::copy(std::begin(other), std::end(other), m.indices.begin() + f * 6);
                 }
               }),
       true},
      {"flat", makeBoxMesh({2, 0, 3}), false},
      {"a normal turned",
       changed(box,
               [](MeshData& m) {
                 // Vertex 5 is one of the second face's four, so a single wrong normal must be
                 // enough to refuse the mesh.
                 m.normals[5] = {0, 1, 0};
               }),
       false},
      {"a face turned inward",
       changed(box, [](MeshData& m) { std::swap(m.indices[1], m.indices[2]); }), false},
      {"a corner pulled in", changed(box, [](MeshData& m) { m.positions[0] *= 0.5f; }), false},
      {"two triangles overlapping on a face, half of it open",
       changed(box,
               [](MeshData& m) {
                 // Both triangles keep the face's winding and cover half of it each, so neither
                 // winding nor summed area reveals the gap.
                 const std::uint32_t overlap[] = {0, 1, 2, 1, 2, 3};
                 std::copy(std::begin(overlap), std::end(overlap), m.indices.begin());
               }),
       false},
      {"one face twice, another missing",
       changed(box,
               [](MeshData& m) {
                 // The index count stays at 36, so counting triangles cannot tell this from a box.
                 std::copy(m.indices.begin(), m.indices.begin() + 6, m.indices.begin() + 6);
               }),
       false},
      {"a thirteenth triangle",
       changed(box,
               [](MeshData& m) {
                 m.indices.insert(m.indices.end(), {0, 1, 2});
               }),
       false},
      {"an index past the vertices", changed(box, [](MeshData& m) { m.indices[7] = 99; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shape = boxShapeOf(c.mesh);
    // A mismatch ends the whole test here, so later cases do not run.
    ASSERT_EQ(shape.has_value(), c.isBox);
    if (!shape) continue;
    // For the raised box y runs from 0 to 1, so a shape assumed to be centred on the origin would
    // fail.
    const Aabb expected = c.mesh.bounds();
    EXPECT_EQ(shape->min, expected.min);
    EXPECT_EQ(shape->max, expected.max);
  }
}

// The unit box moved onto the box lands on its corners wherever the item stands.
TEST(BoxShape, TheUnitBoxOnABoxCoversItsCorners) {
  // Three different sizes and a centre off the origin make a swapped axis or a lost offset show.
  const Aabb box{{-1, 0, -0.5f}, {1, 1.2f, 0.5f}};
  // The rotation applies first, then the move: corner (-1, 0, -0.5) turns to (-0.5, 0, 1) and
  // lands at (2.5, 1, -1).
  const Mat4 model =
      glm::rotate(glm::translate(Mat4(1), Vec3(3, 1, -2)), glm::radians(90.f), Vec3(0, 1, 0));
  const Mat4 placed = onBox(model, box);
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 pick the x, y and z side, the same for both boxes: corner 5 pairs (0.5,
    // -0.5, 0.5) with (1, 0, 0.5).
    const Vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                    (corner & 4) ? 0.5f : -0.5f);
    const Vec3 own((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                   (corner & 4) ? box.max.z : box.min.z);
    const Vec3 got = Vec3(placed * Vec4(unit, 1)), want = Vec3(model * Vec4(own, 1));
    EXPECT_NEAR(glm::length(got - want), 0.f, 1e-5f) << corner;
  }
}

}  // namespace
}  // namespace tess
