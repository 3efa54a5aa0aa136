/*
 * Strips an object's name to its template name and looks that up in the kind table; the kind
 * questions answer false when no row matches.
 */
#include "game/bricks/brick_names.h"

#include <string_view>

#include "game/surroundings/ground_plate.h"

namespace tess {

namespace {
constexpr std::string_view kClone = "(Clone)";
}  // namespace

std::string templateNameOf(const std::string& objectName) {
  std::string s = objectName;
  // Searching on from the cut removes repeated suffixes too.
  for (auto at = s.find(kClone); at != std::string::npos; at = s.find(kClone, at)) {
    s.erase(at, kClone.size());
  }
  // Cutting at the first dash relies on template names having none: "Round Brick 2x2-7-1" gives
  // "Round Brick 2x2".
  if (auto dash = s.find('-'); dash != std::string::npos) s.resize(dash);
  return s;
}

const BrickKind* brickKindOf(const std::string& name) {
  return findBrickKindByName(templateNameOf(name));
}

bool isFigure(const std::string& name) {
  const BrickKind* k = brickKindOf(name);
  return k && k->figure();
}

bool isOneByOne(const std::string& name) {
  const BrickKind* k = brickKindOf(name);
  return k && k->oneByOne();
}

bool isShiftedKind(const std::string& name) {
  const BrickKind* k = brickKindOf(name);
  return k && k->shiftsWhenTurned();
}

bool isGroundTile(const std::string& name) {
  return templateNameOf(name) == plate::kGroundTileName;
}

}  // namespace tess
