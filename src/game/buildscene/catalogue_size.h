// How many brick kinds the catalogue offers and how many colours the palette holds. The
// game, the content and the scene size their tables by these two.
#pragma once

namespace tess {

inline constexpr int kBrickKinds = 37;      // catalogue buttons 1..37
inline constexpr int kPaletteColours = 29;  // Material0..Material28

}  // namespace tess
