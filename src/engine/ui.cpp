#include "engine/ui.h"

namespace tess {

std::unique_ptr<Component> Canvas::clone() const {
  auto c = std::make_unique<Canvas>();
  c->sortOrder = sortOrder;
  return c;
}

std::unique_ptr<Component> UIRect::clone() const {
  auto r = std::make_unique<UIRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->size = size;
  r->clipChildren = clipChildren;
  return r;
}

std::unique_ptr<Component> Image::clone() const {
  auto i = std::make_unique<Image>();
  i->color = color;
  i->raycastTarget = raycastTarget;
  i->cornerRadius = cornerRadius;
  i->icon = icon;
  i->picture = picture;
  return i;
}

std::unique_ptr<Component> Text::clone() const {
  auto t = std::make_unique<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->align = align;
  t->raycastTarget = raycastTarget;
  return t;
}

std::unique_ptr<Component> Button::clone() const {
  auto b = std::make_unique<Button>();
  b->interactable = interactable;
  b->onClick = onClick;
  return b;
}

void Button::click() {
  // Listeners may add listeners or destroy things: iterate over a copy.
  auto listeners = onClick;
  for (auto& fn : listeners)
    if (fn) fn();
}

}  // namespace tess
