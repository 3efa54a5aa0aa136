// The selection: finding it, the palette in use, painting, the colour panel, deleting.
#include <stdexcept>

#include "engine/material.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/move_stack.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/undo_history.h"
#include "game/engagement/ads_manager.h"

namespace tess {

namespace {

constexpr int kTintedButtons = 35;  // button36 and button37 keep their own pictures
constexpr int kPressesPerAdvert = 6;

void tint(const Handle& h, Color c) {
  Object* o = h.get();
  if (Image* img = o ? o->get<Image>() : nullptr) img->color = c;
}

void shareMaterial(Object& o, const MaterialPtr& m) {
  if (Renderer* r = o.get<Renderer>()) r->setSharedMaterial(m);
}

}  // namespace

bool GameManager::getselectedobject() {
  selectedobject = runtime().findWithTag("selected");
  return static_cast<bool>(selectedobject);
}

void GameManager::SelectColor(int colorno) {
  UndoStep step(object());
  if (colorno >= 0 && colorno < kPalette) SelectedMaterial = Material[std::size_t(colorno)];
  if (SelectedMaterial) {
    const Color c = SelectedMaterial->color;
    tint(btnBricks, c);
    for (int n = 1; n <= kTintedButtons; ++n) tint(button[std::size_t(n)], c);
  }
  // With the catalogue open the colour is only previewed on it.
  if (isOpen(PanelBricks)) return;
  paintObject();
}

void GameManager::paintObject() {
  UndoStep step(object());
  if (getselectedobject() && SelectedMaterial) {
    Object& brick = *selectedobject.get();
    if (isFigure(brick.name())) {
      // Figures keep their own material and only take the colour.
      if (Renderer* r = brick.get<Renderer>()) r->setColor(SelectedMaterial->color);
    } else {
      shareMaterial(brick, SelectedMaterial);
      for (Object* child : brick.children()) shareMaterial(*child, SelectedMaterial);
    }
  }
  if (isOpen(PanelColor)) setOpen(PanelColor, false);
}

void GameManager::ShowColors() {
  // Closes the catalogue without touching the banner: only ClosePanelBricks hides it.
  if (isOpen(PanelBricks)) setOpen(PanelBricks, false);
  setOpen(PanelColor, !isOpen(PanelColor));
  if (++adscount < kPressesPerAdvert) return;
  if (AdsManager* a = ads()) {
    a->HideBannerAd();
    a->ShowInterstitialAd();
  }
  adscount = 0;
}

void GameManager::removeselectedobject() {
  UndoStep step(object());
  if (getselectedobject()) selectedobject.get()->destroy();
}

void GameManager::rotateobject() {
  Object* manager = runtime().findWithTag("managerobject");
  MoveStack* mover = manager ? manager->get<MoveStack>() : nullptr;
  if (!mover) throw std::runtime_error("no MoveStack on the managerobject");
  mover->angle = 0;
}

}  // namespace tess
