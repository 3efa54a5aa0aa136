// The brick kinds as the content reads them: the game's table, one row per kind
// (game/bricks/brick_kinds.h).
#pragma once

#include "game/bricks/brick_kinds.h"

namespace tess::content {

using tess::BrickKind;
using tess::brickKinds;
using tess::BrickShape;
using tess::findBrickKind;
using tess::findBrickKindByName;
using tess::kBrickHeight;
using tess::kPlateHeight;
inline constexpr float kStudPitch = plate::kStudPitch;  // one stud cell, also the brick step

}  // namespace tess::content
