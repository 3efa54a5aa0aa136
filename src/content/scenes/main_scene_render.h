// Pieces of the build scene that only shape the picture: a ground around the plate that
// reaches the horizon, and the quality setting's component.
#pragma once

#include <string_view>

namespace tess {

class Object;
class Runtime;

inline constexpr std::string_view kHorizonMeshName = "surroundings/horizon";

void addPictureSurroundings(Runtime& rt);
// The graphics quality's button on the pause panel (after the pause panel exists).
void addQualityButton(Runtime& rt, Object* pausePanel);

}  // namespace tess
