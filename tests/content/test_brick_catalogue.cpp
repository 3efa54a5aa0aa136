/*
 * Holds the rows of brickKinds() to values written down by hand, then checks that bricks spawned
 * from those rows land on the ground plate's stud grid. The kMarkers table drives the flag test
 * and kOffsets the spawn offset test, both looking rows up by kind number. The grid tests measure
 * distances through offGrid, first for the ground tiles and spawn bases alone, then for each kind
 * placed at those bases. No test changes shared state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/brick_catalogue.h"
#include "content/brick_meshes.h"
#include "content/sounds.h"

namespace tess::content {
namespace {

// What the game reads from the rows of the catalogue's first 37 kinds (later rows are held
// to their own fields by the table's test): shift is whether a turn shifts it half a step.
struct Markers {
  int kind;
  bool figure;
  bool oneByOne;
  bool shift;
  // Compared with colorOnFirstChild; kinds 33 and 36 are the ones that set it.
  bool out;
};

constexpr Markers kMarkers[] = {
    {1, false, false, false, false},  {2, false, false, true, false},
    {3, false, false, false, false},  {4, false, false, true, false},
    {5, false, false, true, false},   {6, false, false, true, false},
    {7, false, false, true, false},   {8, false, false, false, false},
    {9, false, false, false, false},  {10, false, false, false, false},
    {11, false, false, false, false}, {12, false, false, false, false},
    {13, false, false, false, false}, {14, false, false, true, false},
    {15, false, false, false, false}, {16, false, false, true, false},
    {17, false, false, true, false},  {18, false, false, true, false},
    {19, false, false, true, false},  {20, false, false, false, false},
    {21, false, false, false, false}, {22, false, false, false, false},
    {23, false, false, false, false}, {24, false, false, false, false},
    {25, false, false, false, false}, {26, false, false, false, false},
    {27, false, true, false, false},  {28, false, true, false, false},
    {29, false, true, false, false},  {30, false, true, false, false},
    {31, false, true, false, false},  {32, false, true, false, false},
    {33, false, false, false, true},  {34, false, false, false, false},
    {35, true, false, false, false},  {36, false, false, false, true},
    {37, false, false, true, false},
};

TEST(BrickCatalogue, KindsAreNumberedInOrderAndFoundByName) {
  const auto& kinds = brickKinds();
  ASSERT_EQ(kinds.size(), std::size_t(kBrickKinds));
  ASSERT_GE(kinds.size(), 37u);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(kinds[i].kind, int(i) + 1);
    // Kind numbers start at 1, so row 0 is kind 1. Comparing addresses proves that a lookup
    // returns the table's own row, and that names are unique: with a duplicate name, one of the
    // two rows would get the other's address.
    EXPECT_EQ(findBrickKind(int(i) + 1), &kinds[i]);
    EXPECT_EQ(findBrickKindByName(kinds[i].templateName), &kinds[i]);
    EXPECT_FALSE(kinds[i].displayName.empty());
    EXPECT_GE(kinds[i].cellsX, 1);
    EXPECT_GE(kinds[i].cellsZ, 1);
  }
  // Kinds 0 and kBrickKinds + 1 are the first numbers outside the range on either side, and both
  // must give null.
  EXPECT_EQ(findBrickKind(0), nullptr);
  EXPECT_EQ(findBrickKind(kBrickKinds + 1), nullptr);
  // Only a whole name may match: "Round Brick" is merely the start of names such as "Round Brick
  // 2x4".
  EXPECT_EQ(findBrickKindByName("Round Brick"), nullptr);
}

TEST(BrickCatalogue, RowsCarryTheFlagsTheGameReads) {
  // ASSERT rather than EXPECT, because the loop dereferences what findBrickKind returns; a table
  // with too few rows must stop the test here.
  ASSERT_GE(brickKinds().size(), std::size(kMarkers));
  for (const Markers& m : kMarkers) {
    const BrickKind& k = *findBrickKind(m.kind);
    SCOPED_TRACE(std::string(k.templateName));
    EXPECT_EQ(k.figure(), m.figure);
    EXPECT_EQ(k.shape == BrickShape::Figure, m.figure);
    EXPECT_EQ(k.oneByOne(), m.oneByOne);
    EXPECT_EQ(k.shiftsWhenTurned(), m.shift);
    EXPECT_EQ(k.colorOnFirstChild, m.out);
  }
}

TEST(BrickCatalogue, EveryTapSoundExists) {
  for (const BrickKind& k : brickKinds()) {
    EXPECT_NE(soundClip(k.tapSound), nullptr) << k.templateName << " -> " << k.tapSound;
  }
}

// Spawn offsets by kind range, as the catalogue buttons expect them.
struct OffsetRange {
  // Both ends are included, so {4, 7} covers four kinds.
  int first, last;
  Vec3 offset;
};
constexpr OffsetRange kOffsets[] = {
    {1, 1, {0, 0, -0.32f}},      {2, 2, {0, 0, 0}},        {3, 3, {0, 0, -0.32f}},
    {4, 7, {0.325f, 0, -0.32f}}, {8, 12, {0.325f, 0, 0}},  {13, 13, {0, 0, -0.32f}},
    {14, 14, {0, 0, 0}},         {15, 15, {0, 0, -0.32f}}, {16, 19, {0.325f, 0, -0.32f}},
    {20, 26, {0.325f, 0, 0}},    {27, 34, {0, 0, -0.32f}}, {35, 35, {0.325f, 1.5f, -0.32f}},
    {36, 36, {0, 0, -0.32f}},    {37, 37, {0, 0, 0}},
};

TEST(BrickCatalogue, SpawnOffsetsMatchTheCatalogueButtons) {
  // Counts the kinds visited, so a range dropped from kOffsets fails the total instead of silently
  // leaving its kinds untested.
  int covered = 0;
  for (const OffsetRange& r : kOffsets) {
    for (int n = r.first; n <= r.last; ++n, ++covered) {
      EXPECT_EQ(findBrickKind(n)->spawnOffset, r.offset) << "kind " << n;
    }
  }
  EXPECT_EQ(covered, 37);
}

// The stud grid of the ground plate.
constexpr float kXBoundary = 0.12f;
// One edge of the first tile row: its centre at -12.49693 less half the row step of 1.288 is
// -13.14093.
constexpr float kZBoundary = -13.14093f;
// In world units. It absorbs the rounding in hand-written positions and offsets such as 0.325.
constexpr float kGridTolerance = 0.01f;

// Distance from v to the nearest grid line, in world units. A point 1.25 pitches past the boundary
// gives cells = 1.25, which rounds to 1 and leaves a quarter of a pitch. The result is never more
// than about half a pitch, on either side of the boundary.
float offGrid(float v, float boundary) {
  const float cells = (v - boundary) / kStudPitch;
  return std::abs(cells - std::round(cells)) * kStudPitch;
}

TEST(StudGrid, GroundTilesAndSpawnBasesSitOnIt) {
  for (int i = 0; i < 4; ++i) {
    const float x = -9.54f + 6.44f * float(i);
    EXPECT_LT(offGrid(x - kGroundTileWidth / 2, kXBoundary), kGridTolerance);
    EXPECT_LT(offGrid(x + kGroundTileWidth / 2, kXBoundary), kGridTolerance);
  }
  for (int j = 0; j < 20; ++j) {
    // Tile centres j = 0, 10 and 19 fall on -12.49693, 0.38307 and 11.97507, the same z values
    // that the spawn bases use.
    const float z = -12.49693f + 1.288f * float(j);
    EXPECT_LT(offGrid(z - kGroundTileDepth / 2, kZBoundary), kGridTolerance);
    EXPECT_LT(offGrid(z + kGroundTileDepth / 2, kZBoundary), kGridTolerance);
  }
  for (float x : {-0.2f, -12.436f, 12.68f}) {  // cell centres
    EXPECT_LT(offGrid(x + kStudPitch / 2, kXBoundary), kGridTolerance) << x;
  }
  for (float z : {-12.49693f, 0.38307112f, 11.97507f}) {  // cell boundaries
    EXPECT_LT(offGrid(z, kZBoundary), kGridTolerance) << z;
  }
}

TEST(StudGrid, SpawnedAndSteppedBricksStandOnIt) {
  struct Base {
    float x, z, zOffsetSign;
  };
  // The default view, the two side views, and the far view whose z is mirrored (with the
  // offset both kept and mirrored).
  constexpr Base kBases[] = {{-0.2f, -12.49693f, 1},
                             {-12.436f, 0.38307112f, 1},
                             {12.68f, 0.38307112f, 1},
                             {-0.2f, 11.97507f, 1},
                             {-0.2f, 11.97507f, -1}};
  // A move of one whole pitch changes offGrid's cell count by exactly one, so a stepped brick must
  // fit as well as an unstepped one.
  constexpr float kSteps[][2] = {
      {0, 0}, {kStudPitch, 0}, {-kStudPitch, 0}, {0, kStudPitch}, {0, -kStudPitch}};
  for (const BrickKind& k : brickKinds()) {
    for (const Base& base : kBases) {
      for (const auto& step : kSteps) {
        const float x = base.x + k.spawnOffset.x + step[0];
        // With the sign at -1 an offset of -0.32 becomes +0.32. Half a step either way from a cell
        // boundary reaches a cell centre, so both must pass.
        const float z = base.z + base.zOffsetSign * k.spawnOffset.z + step[1];
        SCOPED_TRACE(std::string(k.templateName) + " at " + std::to_string(x) + ", " +
                     std::to_string(z));
        // Checking both edges tests the size as well as the position: a width that is not a whole
        // number of studs would put at least one edge off the grid.
        EXPECT_LT(offGrid(x - k.width() / 2, kXBoundary), kGridTolerance);
        EXPECT_LT(offGrid(x + k.width() / 2, kXBoundary), kGridTolerance);
        EXPECT_LT(offGrid(z - k.depth() / 2, kZBoundary), kGridTolerance);
        EXPECT_LT(offGrid(z + k.depth() / 2, kZBoundary), kGridTolerance);
      }
    }
  }
}

}  // namespace
}  // namespace tess::content
