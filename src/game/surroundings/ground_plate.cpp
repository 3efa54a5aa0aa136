// The ground plate: 80 tiles in 4 columns of 20, laid once when the build scene starts.
#include "engine/runtime.h"
#include "game/buildscene/game_manager.h"

namespace tess {

void GameManager::SetGround() {
  if (!groundpart) return;
  constexpr int kColumns = 4, kRows = 20;
  constexpr float kColumnPitch = 6.44f, kRowPitch = 1.288f, kTileY = -1.22f;
  const float firstRowZ = startlocationz;
  constexpr float kFirstColumnX = -9.54f;
  // The column offset accumulates from 0 in 32-bit floats and is added to the first column's
  // x afterwards: adding the pitch to x itself would drift the last column to 9.7800007.
  float offset = 0;
  for (int i = 0; i < kColumns; ++i, offset += kColumnPitch) {
    const float x = kFirstColumnX + offset;
    for (int j = 0; j < kRows; ++j) {
      const float z = firstRowZ + kRowPitch * float(j);
      runtime().instantiate(*groundpart, {x, kTileY, z}, Quat(1, 0, 0, 0));
    }
  }
}

}  // namespace tess
