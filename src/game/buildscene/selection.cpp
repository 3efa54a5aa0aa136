// The selection: the palette in use, painting, the colour panel, deleting.
#include "game/buildscene/selection.h"

#include "engine/runtime.h"
#include "engine/tags.h"
#include "engine/ui.h"
#include "game/bricks/brick_names.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_state.h"
#include "game/buildscene/undo_history.h"
#include "game/engagement/ads_manager.h"

namespace tess {

namespace {

constexpr int kPressesPerAdvert = 6;

void tint(const Handle& h, Color c) {
  Object* o = h.get();
  if (Image* img = o ? o->get<Image>() : nullptr) img->color = c;
}

void shareMaterial(Object& o, const MaterialPtr& m) {
  if (Renderer* r = o.get<Renderer>()) r->setSharedMaterial(m);
}

}  // namespace

void Selection::start() { material_ = gm_.Material[0]; }

Object* Selection::selected() const { return gm_.runtime().findWithTag(tags::kSelected); }

void Selection::selectColor(int colorno) {
  UndoStep step(gm_.object());
  if (colorno >= 0 && colorno < GameManager::kPalette)
    material_ = gm_.Material[std::size_t(colorno)];
  if (material_) {
    const Color c = material_->color;
    tint(gm_.btnBricks, c);
    for (const BrickKind& k : brickKinds())
      if (k.button == CatalogueButton::Tinted) tint(gm_.button[std::size_t(k.kind)], c);
  }
  // With the catalogue open the colour is only previewed on it.
  if (panelOpen(gm_.PanelBricks)) return;
  gm_.paintObject();
}

void Selection::paint() {
  UndoStep step(gm_.object());
  Object* brick = selected();
  if (brick && material_) {
    const BrickKind* kind = brickKindOf(brick->name());
    if (kind && kind->colourPart == ColourPart::OwnTint) {
      // Figures keep their own material and only take the colour.
      if (Renderer* r = brick->get<Renderer>()) r->setColor(material_->color);
    } else {
      shareMaterial(*brick, material_);
      for (Object* child : brick->children()) shareMaterial(*child, material_);
    }
  }
  if (panelOpen(gm_.PanelColor)) setPanelOpen(gm_.PanelColor, false);
}

void Selection::toggleColorPanel() {
  // Closes the catalogue without touching the banner: only ClosePanelBricks hides it.
  if (panelOpen(gm_.PanelBricks)) setPanelOpen(gm_.PanelBricks, false);
  setPanelOpen(gm_.PanelColor, !panelOpen(gm_.PanelColor));
  if (++presses_ < kPressesPerAdvert) return;
  if (AdsManager* a = gm_.ads()) {
    a->HideBannerAd();
    a->ShowInterstitialAd();
  }
  presses_ = 0;
}

void Selection::removeSelected() {
  UndoStep step(gm_.object());
  if (Object* s = selected()) s->destroy();
}

}  // namespace tess
