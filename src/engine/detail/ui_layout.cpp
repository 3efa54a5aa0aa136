#include "engine/detail/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/detail/runtime_core.h"
#include "engine/ui.h"

namespace tess::detail {

namespace {

// Canvas-space rectangle (y up, origin bottom-left of the canvas).
struct CanvasRect {
  float x, y, w, h;
};

// The rect of an element with `r` (null: none) and `canvas` from its parent's; the whole
// canvas for what has no rect of its own or no parent.
CanvasRect childRect(const Object& o, const UIRect* r, const Canvas* canvas, const CanvasRect& p,
                     const CanvasRect& whole) {
  if (!r || canvas || !o.parent()) return whole;
  float sx0 = p.x + r->anchorMin.x * p.w, sx1 = p.x + r->anchorMax.x * p.w;
  float sy0 = p.y + r->anchorMin.y * p.h, sy1 = p.y + r->anchorMax.y * p.h;
  float w = (sx1 - sx0) + r->size.x, h = (sy1 - sy0) + r->size.y;
  Vec3 lp = o.localPosition();
  float px = sx0 + (sx1 - sx0) * r->pivot.x + lp.x;
  float py = sy0 + (sy1 - sy0) * r->pivot.y + lp.y;
  return {px - r->pivot.x * w, py - r->pivot.y * h, w, h};
}

CanvasRect canvasRectOf(const Object& o, const CanvasRect& whole) {
  const UIRect* r = o.get<UIRect>();
  const Canvas* canvas = o.get<Canvas>();
  if (!r || canvas || !o.parent()) return whole;
  return childRect(o, r, canvas, canvasRectOf(*o.parent(), whole), whole);
}

// What a rect must keep to inside its clipping ancestors, all of them folded into one: the
// largest left and top edges and the smallest right and bottom ones. A test against the
// fold answers as the tests against each ancestor would together.
struct ClipBounds {
  bool any = false;        // some ancestor clips
  bool unordered = false;  // an ancestor's edges are not numbers: nothing passes it
  float left = -INFINITY, top = -INFINITY, right = INFINITY, bottom = INFINITY;

  void add(const Rect& c) {
    any = true;
    const float r = c.x + c.w, b = c.y + c.h;
    if (std::isnan(c.x) || std::isnan(c.y) || std::isnan(r) || std::isnan(b)) unordered = true;
    left = std::max(left, c.x);
    top = std::max(top, c.y);
    right = std::min(right, r);
    bottom = std::min(bottom, b);
  }
  bool pass(Vec2 p) const {
    if (!any) return true;
    return !unordered && p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  // Whole inside, give or take half a pixel.
  bool holds(const Rect& inner) const {
    if (!any) return true;
    const float e = 0.5f;
    return !unordered && inner.x >= left - e && inner.y >= top - e &&
           inner.x + inner.w <= right + e && inner.y + inner.h <= bottom + e;
  }
};

bool clips(const Object& o) {
  const UIRect* r = o.get<UIRect>();
  return r && r->clipChildren;
}

ClipBounds clipsAbove(const RuntimeCore& core, const Object& o) {
  ClipBounds out;
  for (const Object* p = o.parent(); p; p = p->parent())
    if (clips(*p)) out.add(uiScreenRect(core, *p));
  return out;
}

// From canvas space to the screen's pixels.
struct ScreenMap {
  float s, cw, ch, screenH;
  explicit ScreenMap(const RuntimeCore& core)
      : s(uiCanvasScale(core)),
        cw(float(core.screenW) / s),
        ch(float(core.screenH) / s),
        screenH(float(core.screenH)) {}
  Rect operator()(const CanvasRect& c) const {
    return {c.x * s, screenH - (c.y + c.h) * s, c.w * s, c.h * s};
  }
};

struct Placed {
  Object* object;
  Rect rect;
  ClipBounds clip;  // of its ancestors
};

// Every active UI element in draw order with its screen rect, each worked out from its
// parent's on the way down rather than climbing to the canvas for every element.
std::vector<Placed> placeUI(const RuntimeCore& core) {
  std::vector<const Canvas*> canvases;
  if (const ComponentSet* set = core.index.ofType(typeid(Canvas)))
    for (const ComponentKey& k : *set)
      if (k.component->object().activeInHierarchy())
        canvases.push_back(static_cast<const Canvas*>(k.component));
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  const ScreenMap toScreen(core);
  const CanvasRect whole{0, 0, toScreen.cw, toScreen.ch};
  struct Pending {
    Object* object;
    CanvasRect parentRect;
    ClipBounds clip;
  };
  std::vector<Placed> out;
  std::vector<Pending> stack;
  for (const Canvas* canvas : canvases) {
    Object* c = &canvas->object();
    // An object with two canvases is listed once, by its first.
    if (c->get<Canvas>() != canvas) continue;
    stack.push_back({c, whole, clipsAbove(core, *c)});
    while (!stack.empty()) {
      Pending cur = stack.back();
      stack.pop_back();
      Object* o = cur.object;
      if (!o->activeSelf()) continue;
      const Canvas* ownCanvas = o->get<Canvas>();
      if (o != c && ownCanvas) continue;  // a nested canvas draws in its own turn
      const UIRect* r = o->get<UIRect>();
      const CanvasRect rect = childRect(*o, r, ownCanvas, cur.parentRect, whole);
      const Rect screen = (r || ownCanvas) ? toScreen(rect) : Rect{};
      out.push_back({o, screen, cur.clip});
      ClipBounds inner = cur.clip;
      if (r && r->clipChildren) inner.add(screen);
      const auto& children = o->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.push_back({*it, rect, inner});
    }
  }
  return out;
}

}  // namespace

float uiCanvasScale(const RuntimeCore& core) {
  return std::min(float(core.screenW) / kCanvasWidth, float(core.screenH) / kCanvasHeight);
}

Rect uiScreenRect(const RuntimeCore& core, const Object& o) {
  if (!o.get<UIRect>() && !o.get<Canvas>()) return {};
  const ScreenMap toScreen(core);
  return toScreen(canvasRectOf(o, {0, 0, toScreen.cw, toScreen.ch}));
}

std::vector<Object*> uiDrawOrder(const RuntimeCore& core) {
  std::vector<Object*> out;
  for (const Placed& p : placeUI(core)) out.push_back(p.object);
  return out;
}

std::vector<UIShown> uiShownInOrder(const RuntimeCore& core) {
  std::vector<UIShown> out;
  for (const Placed& p : placeUI(core))
    if (p.clip.holds(p.rect)) out.push_back({p.object, p.rect});
  return out;
}

std::vector<Object*> uiRaycast(const RuntimeCore& core, Vec2 screen) {
  const std::vector<Placed> order = placeUI(core);
  std::vector<Object*> hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* o = it->object;
    const Image* img = o->get<Image>();
    const Text* txt = o->get<Text>();
    bool target = (img && img->raycastTarget) || (txt && txt->raycastTarget);
    if (!target || !it->rect.contains(screen) || !it->clip.pass(screen)) continue;
    hits.push_back(o);
    if (img && img->blocksBelow) break;
  }
  return hits;
}

bool uiShown(const RuntimeCore& core, const Object& o) {
  // Clipped elements show only when whole: partial ones would spill out of their panel.
  return clipsAbove(core, o).holds(uiScreenRect(core, o));
}

}  // namespace tess::detail
