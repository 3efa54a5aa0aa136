// The ground plate: 80 tiles in 4 columns of 20, laid once when the build scene starts.
#include "engine/runtime.h"
#include "game/buildscene/game_manager.h"

namespace tess {

void GameManager::SetGround() {
  if (!groundpart) return;
  constexpr int kColumns = 4, kRows = 20;
  constexpr float kColumnPitch = 6.44f, kRowPitch = 1.288f, kTileY = -1.22f;
  const float firstRowZ = startlocationz;
  // The column x accumulates in 32-bit floats, as the plate has always been laid.
  float x = -9.54f;
  for (int i = 0; i < kColumns; ++i, x += kColumnPitch) {
    for (int j = 0; j < kRows; ++j) {
      const float z = firstRowZ + kRowPitch * float(j);
      runtime().instantiate(*groundpart, {x, kTileY, z}, Quat(1, 0, 0, 0));
    }
  }
}

}  // namespace tess
