// The automation's input commands: presses on UI elements, taps on objects, raw pointer
// events, keys, the wheel and right-button drags; each runs the frames it needs.
#include <cmath>
#include <map>

#include "engine/automation.h"
#include "engine/camera.h"
#include "engine/detail/automation_commands.h"
#include "engine/detail/json.h"
#include "engine/detail/number_reader.h"
#include "engine/material.h"
#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess::detail::commands {

std::string error(const std::string& what) {
  JsonWriter w;
  w.beginObject().key("error").value(what).endObject();
  return w.str();
}

std::string ok() { return "{\"ok\":true}"; }

const std::string& word(const Words& a, std::size_t i) {
  static const std::string empty;
  return i < a.size() ? a[i] : empty;
}

std::optional<int> pointerWord(const Words& a, std::size_t i) {
  return i < a.size() ? readInt(a[i], 0, kMaxPointer) : 0;
}

Object* findUI(Runtime& rt, const std::string& name) {
  for (Object* o : rt.all())
    if (o->name() == name && o->get<UIRect>()) return o;
  return nullptr;
}

// --- Input ---

// press, down and up: a pointer down and/or up over the centre of a UI element.
std::string pressUI(Automation& au, const Words& a, bool down, bool up) {
  Runtime& rt = au.runtime();
  Object* o = findUI(rt, a[1]);
  if (!o) return error("no active UI element named " + a[1]);
  if (!rt.uiShown(*o)) return error("UI element " + a[1] + " is scrolled out of view");
  auto p = pointerWord(a, 2);
  if (!p) return error("POINTER is a number from 0 to " + std::to_string(kMaxPointer));
  Rect r = rt.screenRect(*o);
  Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  if (down) {
    rt.input().queuePointer(*p, c, true);
    au.runFrames(1);
  }
  if (up) {
    rt.input().queuePointer(*p, c, false);
    au.runFrames(1);
  }
  return ok();
}

std::string press(Automation& au, const Words& a) { return pressUI(au, a, true, true); }
std::string down(Automation& au, const Words& a) { return pressUI(au, a, true, false); }
std::string up(Automation& au, const Words& a) { return pressUI(au, a, false, true); }

// tap, tapdown and tapup: the pointer at the screen position of an object.
std::string tapObject(Automation& au, const Words& a, bool down, bool up) {
  Runtime& rt = au.runtime();
  Object* o = rt.find(a[1]);
  if (!o) return error("no active object named " + a[1]);
  Camera* cam = rt.mainCamera();
  if (!cam) return error("no camera");
  Vec3 at = o->position();
  if (auto* r = o->get<Renderer>(); r && r->mesh != kNoMesh) at = r->bounds().center();
  Vec3 s = cam->worldToScreen(at);
  if (!(s.z > 0)) return error("object is behind the camera");
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return error("object has no screen position");
  Vec2 c{s.x, s.y};
  rt.input().queueMove(0, c);
  if (down) {
    rt.input().queuePointer(0, c, true);
    au.runFrames(1);
  }
  if (up) {
    rt.input().queuePointer(0, c, false);
    au.runFrames(1);
  }
  return ok();
}

std::string tap(Automation& au, const Words& a) { return tapObject(au, a, true, true); }
std::string tapdown(Automation& au, const Words& a) { return tapObject(au, a, true, false); }
std::string tapup(Automation& au, const Words& a) { return tapObject(au, a, false, true); }

std::string pointer(Automation& au, const Words& a) {
  Runtime& rt = au.runtime();
  auto x = readNumber(a[1], 0, rt.screenWidth()), y = readNumber(a[2], 0, rt.screenHeight());
  if (!x || !y || (a[3] != "down" && a[3] != "up" && a[3] != "move")) {
    return error("pointer X Y down|up|move, X and Y on the screen");
  }
  const Vec2 at{float(*x), float(*y)};
  if (a[3] == "move") {
    rt.input().queueMove(0, at);  // drags: the pointer moves while it is held
  } else {
    rt.input().queuePointer(0, at, a[3] == "down");
  }
  au.runFrames(1);
  return ok();
}

// Key names, with optional "ctrl+" and "shift+" in front (ctrl+shift+z).
std::optional<std::pair<Key, unsigned>> keyNamed(std::string name) {
  static const std::map<std::string, Key> keys{
      {"back", Key::Back},   {"left", Key::Left},     {"right", Key::Right}, {"up", Key::Up},
      {"down", Key::Down},   {"w", Key::W},           {"a", Key::A},         {"s", Key::S},
      {"d", Key::D},         {"q", Key::Q},           {"e", Key::E},         {"z", Key::Z},
      {"space", Key::Space}, {"delete", Key::Delete}, {"f1", Key::F1},       {"1", Key::Digit1},
      {"2", Key::Digit2},    {"3", Key::Digit3},      {"4", Key::Digit4},    {"5", Key::Digit5},
      {"6", Key::Digit6},    {"7", Key::Digit7},      {"8", Key::Digit8},    {"9", Key::Digit9}};
  unsigned mods = kModNone;
  for (const auto& [prefix, mod] : {std::pair<std::string, unsigned>{"ctrl+", kModCtrl},
                                    std::pair<std::string, unsigned>{"shift+", kModShift}}) {
    if (name.rfind(prefix, 0) == 0) {
      mods |= mod;
      name = name.substr(prefix.size());
    }
  }
  auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  return std::pair{it->second, mods};
}

// A tap of a key: down in the next frame, let go after it.
std::string key(Automation& au, const Words& a) {
  auto k = keyNamed(a[1]);
  if (!k) return error("key back|left|right");
  au.runtime().input().queueKey(k->first, k->second);
  au.runFrames(1);
  au.runtime().input().queueKeyUp(k->first);
  return ok();
}

// A key held down (one frame runs) until its keyup.
std::string keydown(Automation& au, const Words& a) {
  auto k = keyNamed(a[1]);
  if (!k) return error("keydown NAME, a key of the key command");
  au.runtime().input().queueKey(k->first, k->second);
  au.runFrames(1);
  return ok();
}

std::string keyup(Automation& au, const Words& a) {
  auto k = keyNamed(a[1]);
  if (!k) return error("keyup NAME, a key of the key command");
  au.runtime().input().queueKeyUp(k->first);
  au.runFrames(1);
  return ok();
}

// The mouse wheel, in notches (+ away from the user), in the next frame.
std::string wheel(Automation& au, const Words& a) {
  auto n = readNumber(a[1], -100, 100);
  if (!n) return error("wheel NOTCHES, -100 to 100");
  au.runtime().input().queueWheel(float(*n));
  au.runFrames(1);
  return ok();
}

// A drag with the secondary (right) mouse button: down at the first point, one frame,
// moved to the second, one frame, released, one frame.
std::string rightdrag(Automation& au, const Words& a) {
  Runtime& rt = au.runtime();
  auto x0 = readNumber(a[1], 0, rt.screenWidth()), y0 = readNumber(a[2], 0, rt.screenHeight());
  auto x1 = readNumber(a[3], 0, rt.screenWidth()), y1 = readNumber(a[4], 0, rt.screenHeight());
  if (!x0 || !y0 || !x1 || !y1) return error("rightdrag X0 Y0 X1 Y1, on the screen");
  rt.input().queueMove(0, {float(*x0), float(*y0)});
  rt.input().queueSecondary(true);
  au.runFrames(1);
  rt.input().queueMove(0, {float(*x1), float(*y1)});
  au.runFrames(1);
  rt.input().queueSecondary(false);
  au.runFrames(1);
  return ok();
}

}  // namespace tess::detail::commands
