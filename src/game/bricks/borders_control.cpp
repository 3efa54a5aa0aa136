#include "game/bricks/borders_control.h"

#include "engine/runtime.h"

namespace tess {

// The digit in the border's name tells which side of the area it fences; the first of
// "1", "2", "3" found wins.
Vec3 BordersControl::inwardOf(std::string_view name) {
  if (name.find('1') != std::string_view::npos) return {0, 0, 1};
  if (name.find('2') != std::string_view::npos) return {1, 0, 0};
  if (name.find('3') != std::string_view::npos) return {0, 0, -1};
  return {-1, 0, 0};
}

void BordersControl::onContactStart(const Contact& contact) {
  Object* other = contact.other;
  if (!other) return;
  other->setPosition(other->position() + inwardOf(object().name()) * movesteplenght);
}

}  // namespace tess
