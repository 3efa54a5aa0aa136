#include "game/bricks/borders_control.h"

#include "engine/runtime.h"

namespace tess {

// The digit in the border's name tells which side of the area it fences; the first of
// "1", "2", "3" found wins.
void BordersControl::onContactStart(const Contact& contact) {
  Object* other = contact.other;
  if (!other) return;
  const std::string& name = object().name();
  Vec3 push{-movesteplenght, 0, 0};
  if (name.find('1') != std::string::npos) {
    push = {0, 0, movesteplenght};
  } else if (name.find('2') != std::string::npos) {
    push = {movesteplenght, 0, 0};
  } else if (name.find('3') != std::string::npos) {
    push = {0, 0, -movesteplenght};
  }
  other->setPosition(other->position() + push);
}

}  // namespace tess
