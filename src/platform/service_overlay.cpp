/*
 * Keeps a stack of modal sheets and a list of timed notes, and turns both into primitives appended
 * after those already in the list. One layout function gives both the buttons drawn and the ones
 * hit-tested, so a tap lands where the button shows if both get the same screen size. A press
 * stores the index of an action on the top sheet and the release compares against it, which is why
 * each change of the stack clears that index.
 */
#include "platform/service_overlay.h"

#include <algorithm>

namespace tess {

namespace {

constexpr Color kText{1, 1, 1, 1};
constexpr Color kButton{0.2f, 0.55f, 0.95f, 1};

UIDraw panel(Rect r, Color c, float corner) {
  UIDraw d;
  d.kind = UIDraw::Kind::Panel;
  d.rect = r;
  d.color = c;
  d.cornerRadius = corner;
  return d;
}

UIDraw text(Rect r, std::string s, float size, bool bold = false) {
  UIDraw d;
  d.kind = UIDraw::Kind::Text;
  d.rect = r;
  d.color = kText;
  d.text = std::move(s);
  d.fontSize = size;
  d.bold = bold;
  return d;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A note's place: the first spot, from the top right along the top and then row by row
// down, where it covers nothing the game draws (a control, a title, a panel) and no earlier
// note. Whole-screen layers (a dimmed screen, a backdrop) do not count. None free: the top
// right corner.
Rect notePlace(const std::vector<UIDraw>& drawn, const std::vector<Rect>& notes, float w, float h,
               float margin, int width, int height) {
  std::vector<Rect> taken = notes;
  for (const UIDraw& d : drawn) {
    if (d.color.a < 0.05f && !d.icon && !d.picture) continue;
    if (d.rect.w >= 0.9f * float(width) && d.rect.h >= 0.9f * float(height)) continue;
    taken.push_back(d.rect);
  }
  // At 1280x720, with w 420, h 64 and margin 24, the first try is x 836, y 24 and the next x 812;
  // the last row tried is y 624.
  const float step = margin;
  for (float y = margin; y + h + margin <= float(height); y += step) {
    for (float x = float(width) - w - margin; x >= margin; x -= step) {
      const Rect r{x, y, w, h};
      if (std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return overlaps(r, t); }))
        return r;
    }
  }
  return {float(width) - w - margin, margin, w, h};
}

}  // namespace

void ServiceOverlay::open(Sheet sheet) {
  sheets_.push_back(std::move(sheet));
  pressedAction_ = -1;
}

void ServiceOverlay::closeTop() {
  if (!sheets_.empty()) sheets_.pop_back();
  pressedAction_ = -1;
}

void ServiceOverlay::toast(std::string t, double now, double seconds) {
  // Expiry is on the caller's clock, the one notesShown must be asked with: added at 10 for 4
  // seconds, a note still shows at exactly 14.
  toasts_.push_back({std::move(t), now + seconds});
}

ServiceOverlay::Layout ServiceOverlay::layout(const Sheet& s, int width, int height) const {
  // The tighter side decides, so nothing outgrows it: 1920x1080 gives 1.5, 1280x1080 gives 1.
  const float scale = std::min(float(width) / 1280.f, float(height) / 720.f);
  Layout l;
  if (s.fullScreen) {
    l.sheet = {0, 0, float(width), float(height)};
  } else {
    // The 170 holds the 84 above the lines (24, then the title's 60) and the buttons' 60 with
    // their 24 margin, so it must change together with the offsets in appendDraws. Two lines at
    // scale 1 make 258.
    float w = 620 * scale, h = (170 + 44 * float(s.lines.size())) * scale;
    l.sheet = {(float(width) - w) / 2, (float(height) - h) / 2, w, h};
  }
  const float bw = 180 * scale, bh = 60 * scale, gap = 20 * scale;
  const float n = float(s.actions.size());
  // Two buttons at scale 1 take 380 of a 620 wide sheet, leaving 120 on each side.
  float x = l.sheet.x + (l.sheet.w - (n * bw + (n - 1) * gap)) / 2;
  const float y = l.sheet.y + l.sheet.h - bh - 24 * scale;
  for (std::size_t i = 0; i < s.actions.size(); ++i, x += bw + gap)
    l.actions.push_back({x, y, bw, bh});
  return l;
}

std::vector<Rect> ServiceOverlay::actionRects(int width, int height) const {
  return sheets_.empty() ? std::vector<Rect>() : layout(sheets_.back(), width, height).actions;
}

std::vector<std::string> ServiceOverlay::notesShown(double now) const {
  std::vector<std::string> shown;
  for (const Toast& t : toasts_)
    if (t.until >= now) shown.push_back(t.text);
  return shown;
}

void ServiceOverlay::appendDraws(std::vector<UIDraw>& ui, int width, int height, double now) const {
  const float scale = std::min(float(width) / 1280.f, float(height) / 720.f);
  const std::vector<UIDraw> game = ui;  // what the notes must keep clear of
  for (const Sheet& s : sheets_) {
    if (!s.fullScreen)
      ui.push_back(panel({0, 0, float(width), float(height)}, {0, 0, 0, 0.45f}, 0));
    Layout l = layout(s, width, height);
    ui.push_back(panel(l.sheet, s.color, s.fullScreen ? 0 : 24 * scale));
    float y = l.sheet.y + (s.fullScreen ? l.sheet.h * 0.3f : 24 * scale);
    ui.push_back(text({l.sheet.x, y, l.sheet.w, 48 * scale}, s.title, 34 * scale, true));
    y += 60 * scale;
    for (const std::string& line : s.lines) {
      ui.push_back(
          text({l.sheet.x + 20 * scale, y, l.sheet.w - 40 * scale, 40 * scale}, line, 22 * scale));
      y += 44 * scale;
    }
    for (std::size_t i = 0; i < s.actions.size(); ++i) {
      UIDraw b = panel(l.actions[i], kButton, 18 * scale);
      // The address check keeps a button with the same index on a sheet beneath from looking
      // pressed.
      b.pressed = &s == &sheets_.back() && pressedAction_ == int(i);
      ui.push_back(b);
      ui.push_back(text(l.actions[i], s.actions[i].label, 24 * scale, true));
    }
  }
  std::vector<Rect> notes;
  for (const std::string& note : notesShown(now)) {
    // Over a sheet the note goes in its corner: the sheet is what the player looks at.
    const Rect r =
        sheets_.empty()
            ? notePlace(game, notes, 420 * scale, 64 * scale, 24 * scale, width, height)
            : Rect{float(width) - 444 * scale, 24 * scale + 76 * scale * float(notes.size()),
                   420 * scale, 64 * scale};
    // Keeps the next note off this one; over a sheet the count sets the row, so at scale 1 the
    // second note starts at y 100, 12 below the first.
    notes.push_back(r);
    ui.push_back(panel(r, {0.1f, 0.12f, 0.2f, 0.92f}, 16 * scale));
    ui.push_back(text(r, note, 22 * scale));
  }
}

bool ServiceOverlay::pointer(Vec2 at, bool down, int width, int height) {
  if (sheets_.empty()) return false;
  const std::vector<Rect> actions = actionRects(width, height);
  int hit = -1;
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i].contains(at)) hit = int(i);
  if (down) {
    pressedAction_ = hit;
    return true;
  }
  if (hit >= 0 && hit == pressedAction_) {
    // The function is copied out and the sheet popped before the call, so a sheet opened by the
    // action stays on top instead of being popped in its place. An empty function just closes the
    // sheet.
    std::function<void()> fn = sheets_.back().actions[std::size_t(hit)].fn;
    sheets_.pop_back();
    pressedAction_ = -1;
    if (fn) fn();
    return true;
  }
  pressedAction_ = -1;
  return true;
}

}  // namespace tess
