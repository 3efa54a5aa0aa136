#include "content/ui_builder.h"

#include "game/bricks/tap_shield.h"

namespace tess {

namespace {
UIRect& addRect(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
  auto& r = o.add<UIRect>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.size = size;
  o.setLocalPosition({pos.x, pos.y, 0});
  return r;
}
}  // namespace

Object& makeCanvas(Runtime& rt, const std::string& name, int sortOrder) {
  Object& c = rt.create(name);
  c.add<Canvas>().sortOrder = sortOrder;
  c.add<UIRect>();
  return c;
}

Object& makePanel(Runtime& rt, Object& parent, const PanelDef& d) {
  Object& o = rt.create(d.name, &parent);
  addRect(o, d.anchorMin, d.anchorMax, d.pivot, d.pos, d.size);
  // Colour, corner, raycast and modal live on the image, so they have no effect on a panel without
  // one; tag and shield still apply.
  if (d.image) {
    auto& img = o.add<Image>();
    img.color = d.color;
    img.cornerRadius = d.corner;
    img.raycastTarget = d.raycast;
    img.blocksBelow = d.modal;
  }
  if (!d.tag.empty()) o.setTag(d.tag);
  if (d.shield) o.add<TapShield>();
  o.setActive(d.active);
  return o;
}

Object& makeLabel(Runtime& rt, Object& parent, const std::string& name, const std::string& text,
                  float fontSize, Color color, TextAlign align) {
  Object& o = rt.create(name, &parent);
  addRect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& t = o.add<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.align = align;
  return o;
}

Object& makeButton(Runtime& rt, Object& parent, const ButtonDef& d) {
  Object& o = rt.create(d.name, &parent);
  addRect(o, d.anchor, d.anchor, d.pivot, d.pos, d.size);
  auto& img = o.add<Image>();
  img.color = d.color;
  img.cornerRadius = d.corner;
  img.icon = d.icon;
  o.add<Button>();
  if (!d.label.empty() || d.standalone) {
    Object& label = makeLabel(rt, o, d.name + "Label", d.label, d.fontSize, d.labelColor);
    label.get<Text>()->raycastTarget = d.standalone;
    if (!d.caption.empty()) {
      UIRect& r = *label.get<UIRect>();
      r.anchorMin.y = 0.3f;
      label.setLocalPosition({0, -2, 0});
    }
  }
  if (!d.caption.empty()) {
    Object& caption = makeLabel(rt, o, d.name + "Caption", d.caption, d.captionSize, d.labelColor);
    UIRect& r = *caption.get<UIRect>();
    r.anchorMax.y = 0;
    r.pivot = {0.5f, 0};
    r.size.y = d.captionSize * 1.4f;
    caption.setLocalPosition({0, 4, 0});
  }
  o.setActive(d.active);
  return o;
}

}  // namespace tess
