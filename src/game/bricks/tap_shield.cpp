#include "game/bricks/tap_shield.h"

#include <algorithm>
#include <string>

#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {

namespace {

bool takesPointers(const Object& o) {
  if (!o.activeSelf()) return false;
  const Image* img = o.get<Image>();
  const Text* txt = o.get<Text>();
  if ((img && img->raycastTarget) || (txt && txt->raycastTarget)) return true;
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

// `area` minus `holes`, as few rectangles as a grid of their edges gives.
std::vector<Rect> gaps(const Rect& area, const std::vector<Rect>& holes) {
  std::vector<float> xs{area.x, area.x + area.w}, ys{area.y, area.y + area.h};
  auto clampX = [&](float v) { return std::clamp(v, area.x, area.x + area.w); };
  auto clampY = [&](float v) { return std::clamp(v, area.y, area.y + area.h); };
  for (const Rect& h : holes) {
    xs.push_back(clampX(h.x));
    xs.push_back(clampX(h.x + h.w));
    ys.push_back(clampY(h.y));
    ys.push_back(clampY(h.y + h.h));
  }
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  auto open = [&](std::size_t i, std::size_t j) {
    const Vec2 mid{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
    return std::none_of(holes.begin(), holes.end(), [&](const Rect& h) { return h.contains(mid); });
  };
  // Runs of open cells along each band of the grid, then runs that repeat in the next band
  // grow downward.
  std::vector<Rect> out;
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    for (std::size_t i = 0; i + 1 < xs.size();) {
      if (!open(i, j)) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end + 1 < xs.size() && open(end, j)) ++end;
      const Rect run{xs[i], ys[j], xs[end] - xs[i], ys[j + 1] - ys[j]};
      auto above = std::find_if(out.begin(), out.end(), [&](const Rect& r) {
        return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
      });
      if (above != out.end()) {
        above->h += run.h;
      } else {
        out.push_back(run);
      }
      i = end;
    }
  }
  return out;
}

}  // namespace

bool TapShield::isCatcher(const Object& o) const {
  return std::any_of(catchers_.begin(), catchers_.end(),
                     [&](const Handle& h) { return h.get() == &o; });
}

std::vector<float> TapShield::signature() const {
  const Runtime& rt = runtime();
  std::vector<float> sig{float(rt.screenWidth()), float(rt.screenHeight())};
  addPlace(sig, object(), true);
  for (const Object* c : object().children())
    if (!isCatcher(*c)) addPlace(sig, *c, takesPointers(*c));
  for (const Handle& h : alsoOver)
    if (const Object* o = h.get()) addPlace(sig, *o, o->activeInHierarchy());
  return sig;
}

void TapShield::relayout() {
  std::vector<float> sig = signature();
  if (sig == laidFor_) return;
  laidFor_ = std::move(sig);

  Runtime& rt = runtime();
  Object& self = object();
  const Rect area = rt.screenRect(self);
  std::vector<Rect> holes;
  for (const Object* c : self.children())
    if (!isCatcher(*c) && takesPointers(*c)) holes.push_back(rt.screenRect(*c));
  for (const Handle& h : alsoOver)
    if (const Object* o = h.get(); o && o->activeInHierarchy()) holes.push_back(rt.screenRect(*o));

  // Catchers are laid in canvas units from the element's bottom-left corner.
  const float scale = rt.canvasScale();
  const std::vector<Rect> open = gaps(area, holes);
  for (std::size_t k = 0; k < open.size(); ++k) {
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
    c.setLocalPosition({(g.x - area.x) / scale, (area.y + area.h - (g.y + g.h)) / scale, 0});
    c.setActive(true);
  }
  for (std::size_t k = open.size(); k < catchers_.size(); ++k)
    if (Object* c = catchers_[k].get()) c->setActive(false);
}

}  // namespace tess
