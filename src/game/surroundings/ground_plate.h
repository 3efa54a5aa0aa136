// The ground plate of the build scene: 80 tiles in 4 columns of 20, laid once when the
// scene starts. Every number of its geometry lives here: the game lays the tiles and places
// spawns by it, the content shapes the tile, the fences and the base board by it.
#pragma once

#include <string_view>

namespace tess {

class Object;
class Runtime;

namespace plate {

inline constexpr float kStudPitch = 0.644f;  // one stud cell of the grid; one brick step
inline constexpr std::string_view kGroundTileName = "GroundPrt";  // the tile's template
inline constexpr int kColumns = 4;
inline constexpr int kRows = 20;
inline constexpr float kColumnPitch = 6.44f;     // x: one tile's width, ten stud cells
inline constexpr float kRowPitch = 1.288f;       // z: one tile's depth, two stud cells
inline constexpr float kTileHeight = 1.22f;      // a tile's top above its origin
inline constexpr float kTileY = -kTileHeight;    // tile origins: the plate's top is at y = 0
inline constexpr float kFirstColumnX = -9.54f;   // centre of column 0
inline constexpr float kFirstRowZ = -12.49693f;  // centre of row 0
// Row 0's z plus the last row's z, as the rows accumulate in 32-bit floats: mirroring a z
// about the plate's middle row is kMirrorRowSum - z.
inline constexpr float kMirrorRowSum = -0.52186f;
// The outer edges: the outermost centres plus half a pitch.
inline constexpr float kMinX = -12.76f;
inline constexpr float kMaxX = 13.0f;
inline constexpr float kMinZ = -13.14093f;
inline constexpr float kMaxZ = 12.61907f;

}  // namespace plate

// Instantiates the tile template kColumns x kRows times, rows from firstRowZ up in z.
void layGroundPlate(Runtime& rt, const Object& tile, float firstRowZ);

}  // namespace tess
