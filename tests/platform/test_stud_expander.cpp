// What is drawn for studded bricks: bodies and studs, covered studs left out, far studs with
// fewer sides; the real brick kinds' layouts, no GL needed.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "content/brick_catalogue.h"
#include "content/brick_meshes.h"
#include "platform/stud_expander.h"

namespace tess {
namespace {

using content::findBrickKindByName;

// Expands studded bricks into bodies and stud copies and checks which studs remain, where they
// stand and which mesh they use. Each test places items and calls expand, which runs the expander
// and then builds the list a drawer would see: one entry per item with its substitute mesh,
// followed by the studs. A parallel list records which item each entry came from, and the tests
// count and compare through these two lists.
class StudExpansion : public ::testing::Test {
 protected:
  void SetUp() override {
    content::addContentMeshes(library_);
    content::addStudDrawingMeshes(library_);
    // The drawing setup is looked up in the library, so both sets of meshes must be added first.
    expander_.configure(content::studDrawing(library_));
  }
  MeshId mesh(const char* templateName) {
    return library_.find(content::brickMeshName(*findBrickKindByName(templateName)));
  }
  static float height(const char* templateName) {
    return findBrickKindByName(templateName)->bodyHeight;
  }
  static DrawItem at(MeshId m, Vec3 p, float yawDegrees = 0) {
    // The brick turns about its own origin and is then moved, so yaw does not change where it
    // stands.
    Mat4 model = glm::rotate(glm::translate(Mat4(1), p), glm::radians(yawDegrees), Vec3(0, 1, 0));
    return {m, model, {1, 0, 0, 1}};
  }
  // Studs drawn for the item at `index`.
  std::size_t studsOf(std::uint32_t index) const {
    std::size_t n = 0;
    // The first items_.size() entries are bodies, so counting starts after them and a brick's own
    // body is not taken for a stud.
    for (std::size_t i = items_.size(); i < out_.size(); ++i) n += owners_[i] == index;
    return n;
  }
  void expand(const std::vector<DrawItem>& items, Vec3 eye = {0, 5, -10}) {
    // A copy's `of` is an index into this list, so the items are kept for the lookups below and
    // for studsOf.
    items_ = items;
    expander_.expand(items_, eye, studs_);
    // What is drawn: the items as their substitutes, then the stud copies.
    out_.clear();
    owners_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
      out_.push_back(items_[i]);
      out_.back().mesh = drawnMesh(items_[i].mesh, &expander_.bodies());
      owners_.push_back(i);
    }
    for (const ItemCopy& c : studs_) {
      out_.push_back(drawnCopy(c, items_[c.of]));
      owners_.push_back(c.of);
    }
  }

  MeshLibrary library_;
  StudExpander expander_;
  std::vector<DrawItem> items_, out_;
  std::vector<ItemCopy> studs_;
  std::vector<std::uint32_t> owners_;
};

// A 2x4 brick (8 studs) below, something on top; the studs left on the lower brick.
TEST_F(StudExpansion, StudsUnderABrickAreLeftOutAndOnlyThose) {
  const char* brick = "Round Brick 2x4";
  const char* plate = "Round Brick Plate 2x2";
  const char* tile = "Round Brick Tile 2x2";
  const float top = height(brick), step = content::kStudPitch;
  struct Case {
    const char* name;
    const char* above;
    Vec3 at;
    float yaw;
    std::size_t lowerStuds;
  };
  // The lower brick is two studs wide along x and four long along z. A 2x2 moved one step along z
  // therefore sits over four studs, and a 2x4 turned by 90 degrees covers the middle four. A gap
  // of 0.004 still counts as resting, 0.5 does not. Half a step aside is off the stud grid, and
  // all eight are expected to stay.
  const Case cases[] = {
      {"nothing near", plate, {10, 0, 0}, 0, 8},
      {"2x4 exactly on it", brick, {0, top, 0}, 0, 0},
      {"2x4 resting a little high", brick, {0, top + 0.004f, 0}, 0, 0},
      {"2x2 plate on one end", plate, {0, top, step}, 0, 4},
      {"2x2 tile on the other end", tile, {0, top, -step}, 0, 4},
      {"2x4 across it, turned", brick, {0, top, 0}, 90, 4},
      {"2x2 plate half a step aside", plate, {step / 2, top, step}, 0, 8},
      {"2x4 floating above", brick, {0, top + 0.5f, 0}, 0, 8},
      {"2x4 beside it at the same height", brick, {2 * step, 0, 0}, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expand({at(mesh(brick), {0, 0, 0}), at(mesh(c.above), c.at, c.yaw)});
    EXPECT_EQ(studsOf(0), c.lowerStuds);
    // A stud is counted as either visible or covered, so the sum does not depend on the placement.
    // With the 2x2 plate above it is 8 + 4 = 12.
    EXPECT_EQ(expander_.visibleStuds() + expander_.coveredStuds(),
              8 + content::brickStudCentres(*findBrickKindByName(c.above)).size());
  }
}

TEST_F(StudExpansion, BodiesReplaceTheStuddedMeshAndStudsTakeTheirBricksLook) {
  MeshId other = library_.add("other", makeBoxMesh({1, 1, 1}));
  DrawItem brick = at(mesh("Round Brick 2x2"), {1, 0, 2}, 90);
  brick.selected = true;
  DrawItem plain = at(other, {5, 0, 0});
  expand({brick, plain});
  // Two bodies, then the four studs of the 2x2 brick; the plain box adds none.
  ASSERT_EQ(out_.size(), 2u + 4u);
  EXPECT_EQ(out_[0].mesh, library_.find("brick/Round Brick 2x2/body"));
  EXPECT_EQ(out_[0].model, brick.model);
  EXPECT_EQ(out_[1].mesh, other) << "other meshes pass through";
  for (std::size_t i = 2; i < out_.size(); ++i) {
    EXPECT_EQ(owners_[i], 0u);
    EXPECT_TRUE(out_[i].selected);
    EXPECT_EQ(out_[i].color, brick.color);
    // On the brick's top, turned with it.
    EXPECT_NEAR(out_[i].model[3].y, height("Round Brick 2x2"), 1e-5f);
    // The upper 3x3 part holds rotation and scale, so a stud may differ from its brick in position
    // only.
    EXPECT_EQ(glm::mat3(out_[i].model), glm::mat3(brick.model));
  }
}

TEST_F(StudExpansion, FarStudsHaveFewerSides) {
  const StudDrawing drawing = content::studDrawing(library_);
  ASSERT_GE(drawing.levels.size(), 2u);
  for (std::size_t level = 0; level < drawing.levels.size(); ++level) {
    SCOPED_TRACE(level);
    // One unit past the start of a level, to land inside it and not on the boundary.
    float distance = drawing.levels[level].from + 1;
    // The eye is level with the top of the body and straight in front of it, so the height adds
    // nothing to the distance to the stud.
    expand({at(mesh("Round Brick 1x1.327"), {0, 0, distance})},
           {0, height("Round Brick 1x1.327"), 0});
    ASSERT_EQ(out_.size(), 2u);
    EXPECT_EQ(out_[1].mesh, drawing.levels[level].mesh);
    if (level > 0) {
      EXPECT_LT(library_.get(drawing.levels[level].mesh).indices.size(),
                library_.get(drawing.levels[level - 1].mesh).indices.size());
    }
  }
}

// The covered studs are kept between frames while nothing moves; a move shows them again.
TEST_F(StudExpansion, AMovedBrickUncoversTheStudsBelowIt) {
  const char* brick = "Round Brick 2x2";
  std::vector<DrawItem> stack = {at(mesh(brick), {0, 0, 0}),
                                 at(mesh(brick), {0, height(brick), 0})};
  expand(stack);
  EXPECT_EQ(studsOf(0), 0u);
  // Covering depends on the bricks alone, so a new eye position must give the same result from
  // what was kept.
  expand(stack, {3, 9, -4});  // only the eye moved
  EXPECT_EQ(studsOf(0), 0u);
  // The upper brick goes to the ground four units aside, and all four studs below it must return.
  stack[1].model = glm::translate(Mat4(1), Vec3(4, 0, 0));
  expand(stack);
  EXPECT_EQ(studsOf(0), 4u);
}

}  // namespace
}  // namespace tess
