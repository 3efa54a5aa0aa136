/*
 * Measures how many pointer-taking UI elements lie over each part of its element and fills the
 * shortfall with transparent child objects. A relayout gathers a signature of what the layout
 * depends on and stops if it equals the last one; otherwise covering collects the rects present,
 * shortfall turns them into gaps, and catchers are placed there. The list of live catchers has to
 * be rebuilt first, because signature and covering use it to leave the shield's own children out.
 */
#include "game/bricks/tap_shield.h"

#include <algorithm>
#include <string>

#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {

namespace {

bool takesPointersItself(const Object& o);

// An inactive object rules out its whole subtree; otherwise one graphic at any depth is enough, so
// a plain container holding a button counts.
bool takesPointers(const Object& o) {
  if (!o.activeSelf()) return false;
  if (takesPointersItself(o)) return true;
  for (const Object* c : o.children())
    if (takesPointers(*c)) return true;
  return false;
}

void addPlace(std::vector<float>& out, const Object& o, bool shown) {
  const Vec3 p = o.localPosition();
  const UIRect* r = o.get<UIRect>();
  const Vec2 size = r ? r->size : Vec2(0);
  out.insert(out.end(), {shown ? 1.f : 0.f, p.x, p.y, size.x, size.y});
}

struct Layer {
  Rect rect;
  int count;  // catchers to stack there
};

// What it takes to bring every point of `area` up to `target` UI elements, given the rects
// already there (one per element): rectangles of a grid of their edges, runs merged.
std::vector<Layer> shortfall(const Rect& area, const std::vector<Rect>& there, int target) {
  // With an area 100 wide, target 1 and one full-height rect from x 20 to 60, the x edges become
  // 0, 20, 60, 100 and the needs 1, 0, 1: two layers, 0-20 and 60-100. Clamping makes a rect
  // outside the area collapse onto its border, adding no strip.
  std::vector<float> xs{area.x, area.x + area.w}, ys{area.y, area.y + area.h};
  auto clampX = [&](float v) { return std::clamp(v, area.x, area.x + area.w); };
  auto clampY = [&](float v) { return std::clamp(v, area.y, area.y + area.h); };
  for (const Rect& h : there) {
    xs.push_back(clampX(h.x));
    xs.push_back(clampX(h.x + h.w));
    ys.push_back(clampY(h.y));
    ys.push_back(clampY(h.y + h.h));
  }
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  auto missing = [&](std::size_t i, std::size_t j) {
    // Rect edges inside the area are all grid lines, so a cell lies wholly inside or outside each
    // rect and its midpoint decides for the whole cell.
    const Vec2 mid{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
    const auto n =
        std::count_if(there.begin(), there.end(), [&](const Rect& h) { return h.contains(mid); });
    return std::max(0, target - int(n));
  };
  // Runs of equal need along each band of the grid; a run that repeats in the next band
  // grows downward.
  std::vector<Layer> out;
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    for (std::size_t i = 0; i + 1 < xs.size();) {
      const int need = missing(i, j);
      std::size_t end = i + 1;
      while (end + 1 < xs.size() && missing(end, j) == need) ++end;
      const Rect run{xs[i], ys[j], xs[end] - xs[i], ys[j + 1] - ys[j]};
      i = end;
      if (need == 0) continue;
      // The comparisons are exact; if rounding makes a pair miss, the runs stay two layers and
      // still cover the same area.
      auto above = std::find_if(out.begin(), out.end(), [&](const Layer& l) {
        return l.count == need && l.rect.x == run.x && l.rect.w == run.w &&
               l.rect.y + l.rect.h == run.y;
      });
      if (above != out.end()) {
        above->rect.h += run.h;
      } else {
        out.push_back({run, need});
      }
    }
  }
  return out;
}

bool takesPointersItself(const Object& o) {
  const Image* img = o.get<Image>();
  const Text* txt = o.get<Text>();
  return (img && img->raycastTarget) || (txt && txt->raycastTarget);
}

}  // namespace

bool TapShield::isCatcher(const Object& o) const {
  return std::binary_search(liveCatchers_.begin(), liveCatchers_.end(), &o);
}

void TapShield::findLiveCatchers() {
  liveCatchers_.clear();
  for (const Handle& h : catchers_)
    if (const Object* c = h.get()) liveCatchers_.push_back(c);
  std::sort(liveCatchers_.begin(), liveCatchers_.end());
}

void TapShield::collectOthers(const Object& o, std::vector<Rect>& out) const {
  // Skipping the shield's own object skips its catchers too. Counted, they would look like cover,
  // and the next layout would take them away again.
  if (!o.activeSelf() || &o == &object()) return;
  if (takesPointersItself(o)) out.push_back(runtime().screenRect(o));
  for (const Object* c : o.children()) collectOthers(*c, out);
}

std::vector<Rect> TapShield::covering() {
  Runtime& rt = runtime();
  std::vector<Rect> there;
  if (underEverything) {
    if (rt.objectCount() != scannedObjects_) {
      scannedObjects_ = rt.objectCount();
      canvases_.clear();
      // Only parentless canvases are kept: the walk from a root reaches nested ones, and listing
      // those as well would count their elements twice.
      for (Object* o : rt.all())
        if (!o->parent() && o->get<Canvas>()) canvases_.push_back(o);
    }
    for (const Handle& h : canvases_)
      if (const Object* c = h.get()) collectOthers(*c, there);
    return there;
  }
  for (const Object* c : object().children())
    if (!isCatcher(*c) && takesPointers(*c)) there.push_back(rt.screenRect(*c));
  for (const Handle& h : alsoOver)
    if (const Object* o = h.get(); o && o->activeInHierarchy()) there.push_back(rt.screenRect(*o));
  return there;
}

std::vector<float> TapShield::signature() {
  const Runtime& rt = runtime();
  std::vector<float> sig{float(rt.screenWidth()), float(rt.screenHeight())};
  addPlace(sig, object(), true);
  if (underEverything) {
    for (const Rect& r : covering()) sig.insert(sig.end(), {r.x, r.y, r.w, r.h});
    return sig;
  }
  for (const Object* c : object().children())
    if (!isCatcher(*c)) addPlace(sig, *c, takesPointers(*c));
  for (const Handle& h : alsoOver)
    if (const Object* o = h.get()) addPlace(sig, *o, o->activeInHierarchy());
  return sig;
}

void TapShield::relayout() {
  findLiveCatchers();
  std::vector<float> sig = signature();
  // laidFor_ starts empty and a signature has at least seven floats, so the first call gets past
  // this test.
  if (sig == laidFor_) return;
  laidFor_ = std::move(sig);

  Runtime& rt = runtime();
  Object& self = object();
  const Rect area = rt.screenRect(self);
  // Catchers are laid in canvas units from the element's bottom-left corner.
  const float scale = rt.canvasScale();
  std::vector<Rect> open;
  for (const Layer& l : shortfall(area, covering(), underEverything ? 2 : 1))
    for (int k = 0; k < l.count; ++k) open.push_back(l.rect);
  for (std::size_t k = 0; k < open.size(); ++k) {
    // k grows by one and each miss appends, so it never passes the end; a catcher destroyed
    // meanwhile is replaced in its own slot.
    if (k == catchers_.size() || !catchers_[k]) {
      Object& c = rt.create(self.name() + "Gap", &self);
      auto& r = c.add<UIRect>();
      r.anchorMin = r.anchorMax = r.pivot = Vec2(0);
      auto& img = c.add<Image>();
      img.color = {0, 0, 0, 0};
      if (k == catchers_.size()) {
        catchers_.push_back(&c);
      } else {
        catchers_[k] = &c;
      }
    }
    Object& c = *catchers_[k].get();
    const Rect& g = open[k];
    c.get<UIRect>()->size = {g.w / scale, g.h / scale};
    // Screen y grows downward here, local y upward. With area y 0 and height 200, a gap at y 50 of
    // height 30 and scale 2, local y is (200 - 80) / 2 = 60.
    c.setLocalPosition({(g.x - area.x) / scale, (area.y + area.h - (g.y + g.h)) / scale, 0});
    c.setActive(true);
  }
  // Surplus catchers are hidden, not destroyed, so a later layout with more gaps can reuse them.
  for (std::size_t k = open.size(); k < catchers_.size(); ++k)
    if (Object* c = catchers_[k].get()) c->setActive(false);
}

}  // namespace tess
