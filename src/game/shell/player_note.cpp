#include "game/shell/player_note.h"

#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {

void PlayerNote::onStart() {
  if (until_ < 0)
    if (Object* o = strip.get()) o->setActive(false);
}

void PlayerNote::onUpdate() {
  if (until_ < 0 || runtime().time() < until_) return;
  until_ = -1;
  if (Object* o = strip.get()) o->setActive(false);
}

void PlayerNote::show(const std::string& line) {
  Object* o = strip.get();
  if (!o) return;
  if (Object* words = text.get())
    if (Text* t = words->get<Text>()) t->text = line;
  o->setActive(true);
  until_ = runtime().time() + seconds;
}

void tellPlayer(Runtime& rt, const std::string& line) {
  if (PlayerNote* note = rt.findComponent<PlayerNote>()) note->show(line);
}

}  // namespace tess
