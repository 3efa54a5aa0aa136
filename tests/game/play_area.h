// Where bricks may be in the build scene: on the plate, whose surface is at y = 0, and inside
// the fences, whose inner faces are the scene's own (mainScenePlayArea).
#pragma once

#include <cmath>

#include "content/scenes/main_scene_borders.h"
#include "engine/math.h"

namespace tess::play_area {

inline constexpr float kSurface = 0;
// A brick at rest sinks 0.005 into what carries it (the contact margin).
inline constexpr float kBelowSurfaceTolerance = 0.05f;
inline constexpr float kStep = 0.644f;
// A fence sees a brick only in a physics step (every 0.02 s), so a brick may stand in a fence
// for the moves made since the last one: at 60 frames a second, a move after the physics step
// of one frame and one more in the next frame, which then has no physics step of its own.
inline constexpr int kMovesBetweenPhysicsSteps = 2;
inline constexpr float kReachIntoAFence = kMovesBetweenPhysicsSteps * kStep;
// What a fence leaves between itself and a brick it held back, less float noise.
inline constexpr float kRestTolerance = 0.005f;

// A brick's centre no further into a fence than those moves carry it. A brick the fences let
// through is beyond this after its next move at the latest.
inline bool withinFences(Vec3 centre) {
  const PlayArea a = mainScenePlayArea();
  return centre.x >= a.minX - kReachIntoAFence && centre.x <= a.maxX + kReachIntoAFence &&
         centre.z >= a.minZ - kReachIntoAFence && centre.z <= a.maxZ + kReachIntoAFence;
}

// A brick at rest (frozen where it stands, moved by nothing) wholly inside the fences.
inline bool restsInside(const Aabb& footprint) {
  const PlayArea a = mainScenePlayArea();
  return footprint.min.x >= a.minX - kRestTolerance && footprint.max.x <= a.maxX + kRestTolerance &&
         footprint.min.z >= a.minZ - kRestTolerance && footprint.max.z <= a.maxZ + kRestTolerance;
}

}  // namespace tess::play_area
