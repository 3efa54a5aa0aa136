/*
 * Shows a line of text on a strip for a limited time. tellPlayer passes the line to the scene's
 * PlayerNote, show sets the text and end time, and onUpdate rechecks time and place each frame. A
 * negative until_ means no note is showing.
 */
#include "game/shell/player_note.h"

#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/bricks/tap_shield.h"

namespace tess {

void PlayerNote::onStart() {
  // A note shown before this start runs keeps its strip.
  if (until_ < 0)
    if (Object* o = strip.get()) o->setActive(false);
}

void PlayerNote::onUpdate() {
  if (until_ < 0) return;
  if (runtime().time() < until_ && findPlace()) return;
  until_ = -1;
  if (Object* o = strip.get()) o->setActive(false);
}

bool PlayerNote::findPlace() {
  Object* o = strip.get();
  if (!o) return false;
  const Runtime& rt = runtime();
  // Its own parts, and a surface under the whole UI (the camera view's), are no control.
  auto mine = [o](const Object* hit) {
    for (; hit; hit = hit->parent()) {
      if (hit == o) return true;
      if (const TapShield* s = hit->get<TapShield>(); s && s->underEverything) return true;
    }
    return false;
  };
  // Samples six points, three across and two down; on a strip 100 wide the columns lie at 2, 50
  // and 98.
  auto free = [&] {
    const Rect r = rt.screenRect(*o);
    for (float fx : {0.02f, 0.5f, 0.98f})
      for (float fy : {0.1f, 0.9f})
        for (const Object* hit : rt.uiRaycast({r.x + fx * r.w, r.y + fy * r.h}))
          if (!mine(hit)) return false;
    return true;
  };
  const Vec3 at = o->localPosition();
  // The current place comes first, so a note does not jump while its place stays free.
  if (free()) return true;
  for (float y : places) {
    o->setLocalPosition({at.x, y, at.z});
    if (free()) return true;
  }
  o->setLocalPosition(at);
  return false;
}

void PlayerNote::show(const std::string& line) {
  Object* o = strip.get();
  if (!o) return;
  if (Object* words = text.get())
    if (Text* t = words->get<Text>()) t->text = line;
  o->setActive(true);
  until_ = runtime().time() + seconds;
  // Back to the first place, or findPlace would keep the one where the last note ended.
  if (!places.empty()) {
    const Vec3 at = o->localPosition();
    o->setLocalPosition({at.x, places.front(), at.z});
  }
  if (!findPlace()) {
    until_ = -1;
    o->setActive(false);
  }
}

void tellPlayer(Runtime& rt, const std::string& line) {
  if (PlayerNote* note = rt.findComponent<PlayerNote>()) note->show(line);
}

}  // namespace tess
