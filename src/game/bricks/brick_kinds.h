// The brick kinds: one row per kind holds every fact the game, the content, the saves and
// the exports read about it. Nothing tells kinds apart by their names: a name is only the
// key of its row (templateName, also the saved name). Adding a kind is one row here and,
// for a new shape, its mesh in content/brick_meshes.cpp; the catalogue, templates, spawning,
// saving, loading and the exports follow from the row. The table's test (test_brick_kinds)
// fails for a row that leaves any field out.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

inline constexpr float kBrickHeight = 0.7728f;  // 1.2 stud cells
inline constexpr float kPlateHeight = 0.2576f;  // a third of a brick

// Brick taps, one per kind (content/sounds.cpp makes them).
inline constexpr std::string_view kTapSnapSound = "tap_snap";
inline constexpr std::string_view kTapPopSound = "tap_pop";
inline constexpr std::string_view kTapClackSound = "tap_clack";
inline constexpr std::string_view kTapKnockSound = "tap_knock";

// The generator of the kind's mesh and colliders (content/brick_meshes.cpp).
enum class BrickShape {
  Brick,   // box with studs
  Plate,   // low box with studs
  Tile,    // low box, smooth top
  Round,   // cylinder with studs
  Slope,   // falls toward -z from a studded back row
  Arch,    // two pillars under a studded lintel
  Window,  // frame around a coloured pane (the first child)
  Door,    // frame around a coloured door leaf (the first child)
  Figure,  // a character: legs, torso, arms, head
};

// Each enum starts with Unset, so that a row that leaves it out fails the table's test.
enum class Parity { Unset, OddOdd, OddEven, EvenOdd, EvenEven };  // of cellsX, cellsZ
enum class Piece { Unset, Plain, OneByOne, Figure };
// OneByOne: a 1x1 piece; whatever touches it is lifted by a fixed step, and scene
// decoration carrying its name stays out of saves. Figure: painted by tint only, spawned
// and copied higher, and lifts a brick that lands on it higher.
enum class Frame { Unset, None, WithInsert };  // WithInsert: a frame whose first child is an insert
// Which part shows, saves and loads the brick's colour.
enum class ColourPart { Unset, Body, Insert, OwnTint };    // OwnTint: own material, tinted only
enum class CatalogueButton { Unset, Tinted, OwnPicture };  // Tinted: shows the palette colour
enum class ExportParts { Unset, Body, BodyAndInsert };     // the meshes glTF and STL write

// An LDraw stock part standing for the kind: its file, where its origin sits in the brick's
// own space (most parts hang from the middle of their top face; slopes from the middle of
// their studded back row, the cheese slope from its base, a minifigure from its torso's
// top), and the turn about y that lays the part's long side (LDraw's x) along the kind's.
// The export writes it and the import reads it back (content/export/ldraw_table.h).
struct LDrawPart {
  std::string_view part;
  Vec3 origin{std::numeric_limits<float>::quiet_NaN()};
  float yaw = std::numeric_limits<float>::quiet_NaN();  // degrees
};

inline constexpr float kFigureSpawnLift = 1.5f;  // a figure drops in from above the plate

// Spawn offsets put the footprint on the stud grid from the spawn base point, which sits on
// a cell centre in x and on a cell boundary in z: an even extent needs a half-cell shift.
constexpr Vec3 spawnOffsetFor(Parity p, Piece piece) {
  const bool evenX = p == Parity::EvenOdd || p == Parity::EvenEven;
  const bool oddZ = p == Parity::OddOdd || p == Parity::EvenOdd;
  const float lift = piece == Piece::Figure ? kFigureSpawnLift : 0.f;
  return {evenX ? 0.325f : 0.f, lift, oddZ ? -0.32f : 0.f};
}

struct BrickKind {
  int kind = 0;                   // 1..kBrickKinds, the catalogue button number
  std::string_view templateName;  // the template's and its bricks' name; the saved name
  std::string_view displayName;   // short plain name for headless output and the UI
  int cellsX = 0, cellsZ = 0;     // footprint in stud cells, unrotated
  Parity parity = Parity::Unset;
  BrickShape shape = BrickShape::Brick;
  float bodyHeight = std::numeric_limits<float>::quiet_NaN();  // without studs
  Piece piece = Piece::Unset;
  Frame frame = Frame::Unset;
  ColourPart colourPart = ColourPart::Unset;
  CatalogueButton button = CatalogueButton::Unset;
  std::string_view tapSound;
  LDrawPart ldraw;
  ExportParts exportParts = ExportParts::Unset;
  Color ownColour{0, 0, 0, 0};  // OwnTint kinds: the material they keep; alpha 0 for others

  // Derived from the row, never written in it.
  Vec3 spawnOffset = spawnOffsetFor(parity, piece);           // added to the spawn base point
  bool colorOnFirstChild = colourPart == ColourPart::Insert;  // the insert holds the colour

  float width() const { return float(cellsX) * plate::kStudPitch; }
  float depth() const { return float(cellsZ) * plate::kStudPitch; }
  bool hasStuds() const { return shape != BrickShape::Tile && shape != BrickShape::Figure; }
  bool oneByOne() const { return piece == Piece::OneByOne; }
  bool figure() const { return piece == Piece::Figure; }
  // A quarter turn of a mixed-parity footprint moves its pivot off the grid; such kinds
  // step half a cell diagonally while turning. A figure stands wherever it is put.
  bool shiftsWhenTurned() const {
    return !figure() && (parity == Parity::OddEven || parity == Parity::EvenOdd);
  }
};

namespace brick_rows {

constexpr auto kOO = Parity::OddOdd, kOE = Parity::OddEven, kEO = Parity::EvenOdd,
               kEE = Parity::EvenEven;
constexpr auto B = BrickShape::Brick, P = BrickShape::Plate, T = BrickShape::Tile,
               R = BrickShape::Round, S = BrickShape::Slope, A = BrickShape::Arch,
               W = BrickShape::Window, D = BrickShape::Door, F = BrickShape::Figure;
constexpr float H = kBrickHeight, L = kPlateHeight;
constexpr float kWindowHeight = 3 * kBrickHeight, kDoorHeight = 4 * kBrickHeight;
constexpr float kFigureHeight = 2.4f;
constexpr auto kPlain = Piece::Plain, k1x1 = Piece::OneByOne, kFig = Piece::Figure;
constexpr auto kNoFrame = Frame::None, kFramed = Frame::WithInsert;
constexpr auto kBody = ColourPart::Body, kInsert = ColourPart::Insert, kTint = ColourPart::OwnTint;
constexpr auto kTinted = CatalogueButton::Tinted, kPicture = CatalogueButton::OwnPicture;
constexpr auto kSnap = kTapSnapSound, kPop = kTapPopSound, kClack = kTapClackSound,
               kKnock = kTapKnockSound;
constexpr auto kBodyOnly = ExportParts::Body, kWithInsert = ExportParts::BodyAndInsert;
constexpr Color kFigureColour{0.98f, 0.8f, 0.2f, 1};

// In catalogue order. Each row:
//   kind, templateName, displayName, cellsX, cellsZ, parity, shape, bodyHeight,
//   piece, frame, colourPart, button, tapSound, {LDraw part, origin, yaw}, exportParts
//   [, ownColour]
// clang-format off
inline constexpr BrickKind kTable[] = {
    {1, "Round Brick 1x3", "Brick 1x3", 1, 3, kOO, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3622.dat", {0, H, 0}, 90}, kBodyOnly},
    {2, "Round Brick 1x2.311", "Brick 1x2", 1, 2, kOE, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3004.dat", {0, H, 0}, 90}, kBodyOnly},
    {3, "Round Brick 3x1", "Brick 3x1", 3, 1, kOO, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3622.dat", {0, H, 0}, 0}, kBodyOnly},
    {4, "Round Brick 2x1.312", "Brick 2x1", 2, 1, kEO, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3004.dat", {0, H, 0}, 0}, kBodyOnly},
    {5, "Round Brick 4x1.313", "Brick 4x1", 4, 1, kEO, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3010.dat", {0, H, 0}, 0}, kBodyOnly},
    {6, "Round Brick 2x3.315", "Brick 2x3", 2, 3, kEO, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3002.dat", {0, H, 0}, 90}, kBodyOnly},
    {7, "Round Brick 6x1.322", "Brick 6x1", 6, 1, kEO, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3009.dat", {0, H, 0}, 0}, kBodyOnly},
    {8, "Round Brick 2x2", "Brick 2x2", 2, 2, kEE, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3003.dat", {0, H, 0}, 0}, kBodyOnly},
    {9, "Round Brick 2x4", "Brick 2x4", 2, 4, kEE, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3001.dat", {0, H, 0}, 90}, kBodyOnly},
    {10, "Round Brick 4x2", "Brick 4x2", 4, 2, kEE, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"3001.dat", {0, H, 0}, 0}, kBodyOnly},
    {11, "Round Brick 2x6", "Brick 2x6", 2, 6, kEE, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"2456.dat", {0, H, 0}, 90}, kBodyOnly},
    {12, "Round Brick 6x2", "Brick 6x2", 6, 2, kEE, B, H,
     kPlain, kNoFrame, kBody, kTinted, kSnap, {"2456.dat", {0, H, 0}, 0}, kBodyOnly},
    {13, "Round Brick Plate 1x3", "Plate 1x3", 1, 3, kOO, P, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3623.dat", {0, L, 0}, 90}, kBodyOnly},
    {14, "Round Brick Plate 1x2.314", "Plate 1x2", 1, 2, kOE, P, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3023b.dat", {0, L, 0}, 90}, kBodyOnly},
    {15, "Round Brick Plate 3x3", "Plate 3x3", 3, 3, kOO, P, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"11212.dat", {0, L, 0}, 0}, kBodyOnly},
    {16, "Round Brick Plate 2x1.316", "Plate 2x1", 2, 1, kEO, P, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3023b.dat", {0, L, 0}, 0}, kBodyOnly},
    {17, "Round Brick Plate 4x1.317", "Plate 4x1", 4, 1, kEO, P, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3710.dat", {0, L, 0}, 0}, kBodyOnly},
    {18, "Round Brick Tile 2x1.318", "Tile 2x1", 2, 1, kEO, T, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3069b.dat", {0, L, 0}, 0}, kBodyOnly},
    {19, "Round Brick Slope 2x3.319", "Slope 2x3", 2, 3, kEO, S, H,
     kPlain, kNoFrame, kBody, kTinted, kKnock, {"3298.dat", {0, H, plate::kStudPitch}, 0},
     kBodyOnly},
    {20, "Round Brick Plate 2x2", "Plate 2x2", 2, 2, kEE, P, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3022.dat", {0, L, 0}, 0}, kBodyOnly},
    {21, "Round Brick Plate 2x4", "Plate 2x4", 2, 4, kEE, P, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3020.dat", {0, L, 0}, 90}, kBodyOnly},
    {22, "Round Brick Plate 4x4", "Plate 4x4", 4, 4, kEE, P, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3031.dat", {0, L, 0}, 0}, kBodyOnly},
    {23, "Round Brick Tile 2x2", "Tile 2x2", 2, 2, kEE, T, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"3068b.dat", {0, L, 0}, 0}, kBodyOnly},
    {24, "Round Brick Cylinder 2x2", "Round 2x2", 2, 2, kEE, R, H,
     kPlain, kNoFrame, kBody, kTinted, kPop, {"3941.dat", {0, H, 0}, 0}, kBodyOnly},
    {25, "Round Brick Slope 2x2", "Slope 2x2", 2, 2, kEE, S, H,
     kPlain, kNoFrame, kBody, kTinted, kKnock, {"3039.dat", {0, H, plate::kStudPitch / 2}, 0},
     kBodyOnly},
    {26, "Round Brick Tile 4x2", "Tile 4x2", 4, 2, kEE, T, L,
     kPlain, kNoFrame, kBody, kTinted, kClack, {"87079.dat", {0, L, 0}, 0}, kBodyOnly},
    {27, "Round Brick 1x1.327", "Brick 1x1", 1, 1, kOO, B, H,
     k1x1, kNoFrame, kBody, kTinted, kSnap, {"3005.dat", {0, H, 0}, 0}, kBodyOnly},
    {28, "Round Brick 1x1.328", "Plate 1x1", 1, 1, kOO, P, L,
     k1x1, kNoFrame, kBody, kTinted, kClack, {"3024.dat", {0, L, 0}, 0}, kBodyOnly},
    {29, "Round Brick 1x1.329", "Round 1x1", 1, 1, kOO, R, H,
     k1x1, kNoFrame, kBody, kTinted, kPop, {"3062b.dat", {0, H, 0}, 0}, kBodyOnly},
    {30, "Round Brick 1x1.330", "Round Plate 1x1", 1, 1, kOO, R, L,
     k1x1, kNoFrame, kBody, kTinted, kPop, {"6141.dat", {0, L, 0}, 0}, kBodyOnly},
    {31, "Round Brick 1x1.331", "Tile 1x1", 1, 1, kOO, T, L,
     k1x1, kNoFrame, kBody, kTinted, kClack, {"3070b.dat", {0, L, 0}, 0}, kBodyOnly},
    {32, "Round Brick 1x1.332", "Slope 1x1", 1, 1, kOO, S, H,
     k1x1, kNoFrame, kBody, kTinted, kKnock, {"54200.dat", {0, 0, 0}, 0}, kBodyOnly},
    {33, "Round Brick Window 3x1 out", "Window 3x1", 3, 1, kOO, W, kWindowHeight,
     kPlain, kFramed, kInsert, kTinted, kKnock, {"51239.dat", {0, kWindowHeight, 0}, 0},
     kWithInsert},
    {34, "Round Brick Arch 3x1", "Arch 3x1", 3, 1, kOO, A, H,
     kPlain, kNoFrame, kBody, kTinted, kKnock, {"4490.dat", {0, H, 0}, 0}, kBodyOnly},
    {35, "Character Figure", "Figure", 2, 1, kEO, F, kFigureHeight,
     kFig, kNoFrame, kTint, kTinted, kPop, {"973.dat", {0, 3 * H, 0}, 0}, kBodyOnly, kFigureColour},
    {36, "Round Brick Door 3x1 out", "Door 3x1", 3, 1, kOO, D, kDoorHeight,
     kPlain, kFramed, kInsert, kPicture, kKnock, {"3579.dat", {0, kDoorHeight, 0}, 0}, kWithInsert},
    {37, "Round Brick 1x4.323", "Brick 1x4", 1, 4, kOE, B, H,
     kPlain, kNoFrame, kBody, kPicture, kSnap, {"3010.dat", {0, H, 0}, 90}, kBodyOnly},
};
// clang-format on

}  // namespace brick_rows

inline constexpr int kBrickKinds = int(std::size(brick_rows::kTable));  // buttons 1..kBrickKinds

// All kinds; index = kind - 1.
std::span<const BrickKind> brickKinds();
// nullptr when `kind` is outside 1..kBrickKinds.
const BrickKind* findBrickKind(int kind);
// Exact template name; nullptr when no kind has it.
const BrickKind* findBrickKindByName(std::string_view templateName);

}  // namespace tess
