#include "game/buildscene/panel_closer.h"

#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/bricks/tap_shield.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_rules.h"

namespace tess {

namespace {

// What a tap must miss to count as outside: the card of a dialog on a dimmed screen, else
// the panel itself.
const Object& tapTarget(const Object& panel) {
  for (const Object* child : panel.children())
    if (child->name() == panel.name() + "Card") return *child;
  return panel;
}

bool within(const Object* o, const Object& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// A surface laid under the whole UI (the camera view's drag area) is the bare view too.
bool underEverything(const Object* o) {
  for (; o; o = o->parent())
    if (const TapShield* shield = o->get<TapShield>(); shield && shield->underEverything)
      return true;
  return false;
}

// The topmost open panel, when a tap at `at` lies outside it: on the bare build view, or on
// the panel's own dimmed screen. A tap on another panel's controls or pads closes nothing.
Object* missedPanel(const GameManager& gm, Vec2 at) {
  const Runtime& rt = gm.runtime();
  for (panels::Panel p : panels::tapOutsideOrder()) {
    Object* o = panels::object(gm, p);
    if (!o || !o->activeInHierarchy()) continue;
    if (rt.screenRect(tapTarget(*o)).contains(at)) return nullptr;
    const std::vector<Object*> hits = rt.uiRaycast(at);
    if (hits.empty()) return o;
    for (const Object* h = hits.front(); h; h = h->parent())
      if (h->get<Button>()) return nullptr;
    return within(hits.front(), *o) || underEverything(hits.front()) ? o : nullptr;
  }
  return nullptr;
}

}  // namespace

void PanelCloser::onUpdate() {
  GameManager* gm = object().get<GameManager>();
  if (!gm) return;
  for (const PointerChange& change : runtime().input().pointerChanges()) {
    if (change.down) {
      if (Object* missed = missedPanel(*gm, change.position)) {
        pressedOutside_[change.pointer] = missed;
      } else {
        pressedOutside_.erase(change.pointer);
      }
      continue;
    }
    auto it = pressedOutside_.find(change.pointer);
    if (it == pressedOutside_.end()) continue;
    Object* pressed = it->second.get();
    pressedOutside_.erase(it);
    if (!pressed || missedPanel(*gm, change.position) != pressed) continue;
    for (panels::Panel p : panels::tapOutsideOrder()) {
      if (panels::object(*gm, p) == pressed) {
        panels::close(*gm, p);
        break;
      }
    }
  }
}

}  // namespace tess
