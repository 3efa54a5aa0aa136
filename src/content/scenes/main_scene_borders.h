// The build scene's play area: the fences around the ground plate, drawn as a low rim, and
// the base board between the plate's edge and the fences.
#pragma once

namespace tess {

class Runtime;
struct GameContent;

// The inner faces of the fences: a brick stays within x in [minX, maxX], z in [minZ, maxZ].
struct PlayArea {
  float minX, maxX, minZ, maxZ;
};
PlayArea mainScenePlayArea();

void addPlayArea(Runtime& rt, const GameContent& content);

}  // namespace tess
