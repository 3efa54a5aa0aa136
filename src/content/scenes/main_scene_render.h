// Pieces of the build scene that only shape the picture: a low rim where the fences stand,
// a ground around the plate that reaches the horizon, and the quality setting's component.
#pragma once

#include <string_view>

namespace tess {

class Object;
class Runtime;

inline constexpr std::string_view kHorizonMeshName = "surroundings/horizon";

// Call after the fences ("Border1".."Border4") exist: the rims take their footprints.
void addPictureSurroundings(Runtime& rt);
// The graphics quality's button on the pause panel (after the pause panel exists).
void addQualityButton(Runtime& rt, Object* pausePanel);

}  // namespace tess
