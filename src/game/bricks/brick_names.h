// An object's brick kind comes from its template name: the part of its name before the
// first "-", with every "(Clone)" removed, so copy counters ("-312") never change the kind.
// What a kind is (a figure, a 1x1 piece, ...) is read from its row in brick_kinds.h.
#pragma once

#include <string>

#include "game/bricks/brick_kinds.h"

namespace tess {

// "Round Brick 1x1.327(Clone)" and "Round Brick 1x1.327-4" both give "Round Brick 1x1.327".
std::string templateNameOf(const std::string& objectName);

// The kind of an object (or template) name; nullptr for anything that is not a brick.
const BrickKind* brickKindOf(const std::string& name);

// Each takes an object name (or a template name) and reads its kind's row.
bool isFigure(const std::string& name);       // painted by tint only, lifted higher
bool isOneByOne(const std::string& name);     // a fixed stacking lift
bool isShiftedKind(const std::string& name);  // a half-step shift while turning
bool isGroundTile(const std::string& name);   // a tile of the ground plate

}  // namespace tess
