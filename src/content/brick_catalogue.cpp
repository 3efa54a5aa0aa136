/*
 * Turns a compact table of rows into the list of brick kinds and answers lookups by number or
 * template name. The list is built once, on first use; a kind's number is its row position counted
 * from 1, while its tap sound and insert flag are derived from its shape. Nothing changes the list
 * afterwards, so pointers into it stay valid until static objects are destroyed at exit.
 */
#include "content/brick_catalogue.h"

#include <cassert>

#include "content/sounds.h"
#include "game/buildscene/catalogue_size.h"

namespace tess::content {
namespace {

// Spawn offsets put the footprint on the stud grid from the spawn base point, which sits on
// a cell centre in x and on a cell boundary in z: an even extent needs a half-cell shift.
constexpr Vec3 kOddOdd{0, 0, -0.32f};
// The names give the parity of the x extent, then of z. In x the even extents shift, in z the odd
// ones: a 2x3 footprint takes both shifts, a 1x2 none. The values are literals and do not follow
// kStudPitch.
constexpr Vec3 kOddEven{0, 0, 0};
constexpr Vec3 kEvenOdd{0.325f, 0, -0.32f};
constexpr Vec3 kEvenEven{0.325f, 0, 0};
constexpr Vec3 kFigureDrop{0.325f, 1.5f, -0.32f};  // even by odd, spawned above the plate

constexpr float kWindowHeight = 3 * kBrickHeight;
constexpr float kDoorHeight = 4 * kBrickHeight;
// Top of the head. The mesh code starts the head at 1.95, so this leaves it 0.45 tall and must
// stay above 1.95.
constexpr float kFigureHeight = 2.4f;

struct Row {
  const char* name;
  int cellsX, cellsZ;
  BrickShape shape;
  float height;
  Vec3 offset;
  const char* display;
};

// The catalogue in button order; short aliases keep one kind per line. Tap sounds and the
// "out" flag follow from the shape.
constexpr BrickShape B = BrickShape::Brick, P = BrickShape::Plate, T = BrickShape::Tile,
                     R = BrickShape::Round, S = BrickShape::Slope;
constexpr float H = kBrickHeight, L = kPlateHeight;
// Row order is the numbering: a row inserted higher up renumbers all that follow. Geometry comes
// from the shape column, not from the name; "Round Brick 1x1.328" is a box-shaped plate.
const Row kRows[] = {
    {"Round Brick 1x3", 1, 3, B, H, kOddOdd, "Brick 1x3"},
    {"Round Brick 1x2.311", 1, 2, B, H, kOddEven, "Brick 1x2"},
    {"Round Brick 3x1", 3, 1, B, H, kOddOdd, "Brick 3x1"},
    {"Round Brick 2x1.312", 2, 1, B, H, kEvenOdd, "Brick 2x1"},
    {"Round Brick 4x1.313", 4, 1, B, H, kEvenOdd, "Brick 4x1"},
    {"Round Brick 2x3.315", 2, 3, B, H, kEvenOdd, "Brick 2x3"},
    {"Round Brick 6x1.322", 6, 1, B, H, kEvenOdd, "Brick 6x1"},
    {"Round Brick 2x2", 2, 2, B, H, kEvenEven, "Brick 2x2"},
    {"Round Brick 2x4", 2, 4, B, H, kEvenEven, "Brick 2x4"},
    {"Round Brick 4x2", 4, 2, B, H, kEvenEven, "Brick 4x2"},
    {"Round Brick 2x6", 2, 6, B, H, kEvenEven, "Brick 2x6"},
    {"Round Brick 6x2", 6, 2, B, H, kEvenEven, "Brick 6x2"},
    {"Round Brick Plate 1x3", 1, 3, P, L, kOddOdd, "Plate 1x3"},
    {"Round Brick Plate 1x2.314", 1, 2, P, L, kOddEven, "Plate 1x2"},
    {"Round Brick Plate 3x3", 3, 3, P, L, kOddOdd, "Plate 3x3"},
    {"Round Brick Plate 2x1.316", 2, 1, P, L, kEvenOdd, "Plate 2x1"},
    {"Round Brick Plate 4x1.317", 4, 1, P, L, kEvenOdd, "Plate 4x1"},
    {"Round Brick Tile 2x1.318", 2, 1, T, L, kEvenOdd, "Tile 2x1"},
    {"Round Brick Slope 2x3.319", 2, 3, S, H, kEvenOdd, "Slope 2x3"},
    {"Round Brick Plate 2x2", 2, 2, P, L, kEvenEven, "Plate 2x2"},
    {"Round Brick Plate 2x4", 2, 4, P, L, kEvenEven, "Plate 2x4"},
    {"Round Brick Plate 4x4", 4, 4, P, L, kEvenEven, "Plate 4x4"},
    {"Round Brick Tile 2x2", 2, 2, T, L, kEvenEven, "Tile 2x2"},
    {"Round Brick Cylinder 2x2", 2, 2, R, H, kEvenEven, "Round 2x2"},
    {"Round Brick Slope 2x2", 2, 2, S, H, kEvenEven, "Slope 2x2"},
    {"Round Brick Tile 4x2", 4, 2, T, L, kEvenEven, "Tile 4x2"},
    {"Round Brick 1x1.327", 1, 1, B, H, kOddOdd, "Brick 1x1"},
    {"Round Brick 1x1.328", 1, 1, P, L, kOddOdd, "Plate 1x1"},
    {"Round Brick 1x1.329", 1, 1, R, H, kOddOdd, "Round 1x1"},
    {"Round Brick 1x1.330", 1, 1, R, L, kOddOdd, "Round Plate 1x1"},
    {"Round Brick 1x1.331", 1, 1, T, L, kOddOdd, "Tile 1x1"},
    {"Round Brick 1x1.332", 1, 1, S, H, kOddOdd, "Slope 1x1"},
    {"Round Brick Window 3x1 out", 3, 1, BrickShape::Window, kWindowHeight, kOddOdd, "Window 3x1"},
    {"Round Brick Arch 3x1", 3, 1, BrickShape::Arch, H, kOddOdd, "Arch 3x1"},
    {"Character Figure", 2, 1, BrickShape::Figure, kFigureHeight, kFigureDrop, "Figure"},
    {"Round Brick Door 3x1 out", 3, 1, BrickShape::Door, kDoorHeight, kOddOdd, "Door 3x1"},
    {"Round Brick 1x4.323", 1, 4, B, H, kOddEven, "Brick 1x4"},
};

// With no default case, a compiler that checks enum switches can point out a shape added without a
// sound; the last return covers values outside the enumerators.
std::string_view tapSoundFor(BrickShape shape) {
  switch (shape) {
    case BrickShape::Brick:
      return kTapSnapSound;
    case BrickShape::Plate:
    case BrickShape::Tile:
      return kTapClackSound;
    case BrickShape::Round:
    case BrickShape::Figure:
      return kTapPopSound;
    case BrickShape::Slope:
    case BrickShape::Arch:
    case BrickShape::Window:
    case BrickShape::Door:
      return kTapKnockSound;
  }
  return kTapSnapSound;
}

// Must agree with the "out" marker in the row's name, which is not read here. A shape added here
// also needs its own insert in brickChildMesh, which treats everything but a window as a door.
bool hasInsertChild(BrickShape shape) {
  return shape == BrickShape::Window || shape == BrickShape::Door;
}

std::vector<BrickKind> buildKinds() {
  std::vector<BrickKind> kinds;
  int number = 1;
  for (const Row& row : kRows) {
    kinds.push_back({.kind = number++,
                     .templateName = row.name,
                     .cellsX = row.cellsX,
                     .cellsZ = row.cellsZ,
                     .bodyHeight = row.height,
                     .shape = row.shape,
                     .spawnOffset = row.offset,
                     .colorOnFirstChild = hasInsertChild(row.shape),
                     .tapSound = std::string(tapSoundFor(row.shape)),
                     .displayName = row.display});
  }
  // Ties the table to the separately declared count; builds with NDEBUG drop the check.
  assert(kinds.size() == std::size_t(kBrickKinds) && "brick catalogue: one row per kind");
  return kinds;
}

}  // namespace

const std::vector<BrickKind>& brickKinds() {
  static const std::vector<BrickKind> kinds = buildKinds();
  return kinds;
}

const BrickKind* findBrickKind(int kind) {
  const auto& kinds = brickKinds();
  // Tested before the cast below, where 0 would wrap to a huge index. Kind 1 maps to index 0 and
  // 37 to 36.
  if (kind < 1 || kind > int(kinds.size())) return nullptr;
  return &kinds[std::size_t(kind - 1)];
}

// Compares whole names, so "Round Brick 2x4(Clone)" finds nothing until the caller removes the
// suffix.
const BrickKind* findBrickKindByName(std::string_view templateName) {
  for (const BrickKind& k : brickKinds()) {
    if (k.templateName == templateName) return &k;
  }
  return nullptr;
}

}  // namespace tess::content
