#include "game/surroundings/ground_plate.h"

#include "engine/runtime.h"

namespace tess {

void layGroundPlate(Runtime& rt, const Object& tile, float firstRowZ) {
  // The column offset accumulates from 0 in 32-bit floats and is added to the first column's
  // x afterwards: adding the pitch to x itself would drift the last column to 9.7800007.
  float offset = 0;
  for (int i = 0; i < plate::kColumns; ++i, offset += plate::kColumnPitch) {
    const float x = plate::kFirstColumnX + offset;
    for (int j = 0; j < plate::kRows; ++j) {
      const float z = firstRowZ + plate::kRowPitch * float(j);
      rt.instantiate(tile, {x, plate::kTileY, z}, Quat(1, 0, 0, 0));
    }
  }
}

}  // namespace tess
