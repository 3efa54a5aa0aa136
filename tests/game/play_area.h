// Where bricks may be in the build scene, as the scene lays it: the plate spans x -12.76..13.0
// and z -13.14093..12.61907 with its surface at y = 0, the base board's rim reaches 1.6 beyond
// it at the same height, and the fences, 0.5 thick, stand on the rim's outer edge.
#pragma once

#include <cmath>

#include "engine/math.h"

namespace tess::play_area {

inline constexpr float kSurface = 0;
// A brick at rest sinks 0.005 into what carries it (the contact margin).
inline constexpr float kBelowSurfaceTolerance = 0.05f;
// The fences' outer faces, and one brick step beyond them: a move may carry a brick into a
// fence for a frame before the fence pushes it back, but a brick whose centre lies a step
// beyond a fence's outer face went through it.
inline constexpr float kStep = 0.644f;
inline constexpr float kFenceX0 = -12.76f - 1.6f - 0.5f - kStep,
                       kFenceX1 = 13.0f + 1.6f + 0.5f + kStep;
inline constexpr float kFenceZ0 = -13.14093f - 1.6f - 0.5f - kStep,
                       kFenceZ1 = 12.61907f + 1.6f + 0.5f + kStep;

inline bool withinFences(Vec3 p) {
  return p.x >= kFenceX0 && p.x <= kFenceX1 && p.z >= kFenceZ0 && p.z <= kFenceZ1;
}

}  // namespace tess::play_area
