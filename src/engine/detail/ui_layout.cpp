#include "engine/detail/ui_layout.h"

#include <algorithm>
#include <functional>

#include "engine/detail/runtime_core.h"
#include "engine/ui.h"

namespace tess::detail {

namespace {

// Canvas-space rectangle (y up, origin bottom-left of the canvas).
struct CanvasRect {
  float x, y, w, h;
};

CanvasRect canvasRectOf(const Object& o, float canvasW, float canvasH) {
  const UIRect* r = o.get<UIRect>();
  if (!r || o.get<Canvas>() || !o.parent()) return {0, 0, canvasW, canvasH};
  CanvasRect p = canvasRectOf(*o.parent(), canvasW, canvasH);
  float sx0 = p.x + r->anchorMin.x * p.w, sx1 = p.x + r->anchorMax.x * p.w;
  float sy0 = p.y + r->anchorMin.y * p.h, sy1 = p.y + r->anchorMax.y * p.h;
  float w = (sx1 - sx0) + r->size.x, h = (sy1 - sy0) + r->size.y;
  Vec3 lp = o.localPosition();
  float px = sx0 + (sx1 - sx0) * r->pivot.x + lp.x;
  float py = sy0 + (sy1 - sy0) * r->pivot.y + lp.y;
  return {px - r->pivot.x * w, py - r->pivot.y * h, w, h};
}

// False when a clipping ancestor's rect fails the test.
bool insideClips(const RuntimeCore& core, const Object& o,
                 const std::function<bool(const Rect&)>& test) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (const UIRect* r = p->get<UIRect>(); r && r->clipChildren && !test(uiScreenRect(core, *p)))
      return false;
  return true;
}

bool rectInside(const Rect& inner, const Rect& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.w <= outer.x + outer.w + e && inner.y + inner.h <= outer.y + outer.h + e;
}

}  // namespace

float uiCanvasScale(const RuntimeCore& core) {
  return std::min(float(core.screenW) / kCanvasWidth, float(core.screenH) / kCanvasHeight);
}

Rect uiScreenRect(const RuntimeCore& core, const Object& o) {
  if (!o.get<UIRect>() && !o.get<Canvas>()) return {};
  float s = uiCanvasScale(core);
  float cw = float(core.screenW) / s, ch = float(core.screenH) / s;
  CanvasRect c = canvasRectOf(o, cw, ch);
  return {c.x * s, float(core.screenH) - (c.y + c.h) * s, c.w * s, c.h * s};
}

std::vector<Object*> uiDrawOrder(const RuntimeCore& core) {
  std::vector<const Canvas*> canvases;
  if (const ComponentSet* set = core.index.ofType(typeid(Canvas)))
    for (const ComponentKey& k : *set)
      if (k.component->object().activeInHierarchy())
        canvases.push_back(static_cast<const Canvas*>(k.component));
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<Object*> out;
  for (const Canvas* canvas : canvases) {
    Object* c = &canvas->object();
    // An object with two canvases is listed once, by its first.
    if (c->get<Canvas>() != canvas) continue;
    std::vector<Object*> stack{c};
    while (!stack.empty()) {
      Object* cur = stack.back();
      stack.pop_back();
      if (!cur->activeSelf()) continue;
      if (cur != c && cur->get<Canvas>()) continue;  // a nested canvas draws in its own turn
      out.push_back(cur);
      const auto& children = cur->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }
  return out;
}

std::vector<Object*> uiRaycast(const RuntimeCore& core, Vec2 screen) {
  std::vector<Object*> order = uiDrawOrder(core);
  std::vector<Object*> hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* o = *it;
    const Image* img = o->get<Image>();
    const Text* txt = o->get<Text>();
    bool target = (img && img->raycastTarget) || (txt && txt->raycastTarget);
    if (!target || !uiScreenRect(core, *o).contains(screen)) continue;
    if (!insideClips(core, *o, [&](const Rect& c) { return c.contains(screen); })) continue;
    hits.push_back(o);
    if (img && img->blocksBelow) break;
  }
  return hits;
}

bool uiShown(const RuntimeCore& core, const Object& o) {
  // Clipped elements show only when whole: partial ones would spill out of their panel.
  Rect rect = uiScreenRect(core, o);
  return insideClips(core, o, [&](const Rect& c) { return rectInside(rect, c); });
}

}  // namespace tess::detail
