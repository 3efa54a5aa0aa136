// The 37 brick kinds of the catalogue: what a scene editor would hold for each template
// (name, size, shape, spawn offset, tap sound). Game logic tells kinds apart by markers in
// their template names, so the names here are data with rules, not decoration:
// - every name begins with "Round Brick" or "Character"; figures (and only they) contain "Char";
// - the six 1x1 pieces with a fixed lift are named "Round Brick 1x1.327" .. "Round Brick 1x1.332";
// - kinds that shift by half a step when turned (mixed-parity footprints, figure aside) carry
//   one of 311..319, 322, 323;
// - kinds whose colour sits on their first child contain "out";
// - no name contains "_", ">", "-" or "(Clone)" (they separate fields in saved builds).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "game/surroundings/ground_plate.h"

namespace tess::content {

inline constexpr float kStudPitch = plate::kStudPitch;  // one stud cell, also the brick step
inline constexpr float kBrickHeight = 0.7728f;          // 1.2 cells
inline constexpr float kPlateHeight = 0.2576f;          // a third of a brick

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

struct BrickKind {
  int kind = 0;              // 1..37, the catalogue button number
  std::string templateName;  // scene-object name of the template and of its spawned bricks
  int cellsX = 1;            // footprint in stud cells, unrotated
  int cellsZ = 1;
  float bodyHeight = kBrickHeight;  // without studs
  BrickShape shape = BrickShape::Brick;
  Vec3 spawnOffset{0};             // added to the spawn base point; never rotated with the view
  bool colorOnFirstChild = false;  // the "out" kinds: the insert child carries the colour
  std::string tapSound;            // clip name in sounds.h
  std::string displayName;         // short plain name for headless output and the UI

  float width() const { return float(cellsX) * kStudPitch; }
  float depth() const { return float(cellsZ) * kStudPitch; }
  bool hasStuds() const { return shape != BrickShape::Tile && shape != BrickShape::Figure; }
};

// All kinds; index = kind - 1.
const std::vector<BrickKind>& brickKinds();
// nullptr when `kind` is outside 1..37.
const BrickKind* findBrickKind(int kind);
// Exact template name; nullptr when no kind has it.
const BrickKind* findBrickKindByName(std::string_view templateName);

}  // namespace tess::content
