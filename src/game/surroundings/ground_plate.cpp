#include "game/surroundings/ground_plate.h"

#include "engine/runtime.h"

namespace tess {

void layGroundPlate(Runtime& rt, const Object& tile, float firstRowZ) {
  // The column x accumulates in 32-bit floats, as the plate has always been laid.
  float x = plate::kFirstColumnX;
  for (int i = 0; i < plate::kColumns; ++i, x += plate::kColumnPitch) {
    for (int j = 0; j < plate::kRows; ++j) {
      const float z = firstRowZ + plate::kRowPitch * float(j);
      rt.instantiate(tile, {x, plate::kTileY, z}, Quat(1, 0, 0, 0));
    }
  }
}

}  // namespace tess
