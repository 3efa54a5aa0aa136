// How many brick kinds the catalogue offers and how many colours the palette holds. The
// game, the content and the scene size their tables by these two.
#pragma once

#include "game/bricks/brick_kinds.h"  // kBrickKinds: one catalogue button per row

namespace tess {

inline constexpr int kPaletteColours = 29;  // Material0..Material28

}  // namespace tess
