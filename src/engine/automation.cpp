#include "engine/automation.h"

#include <charconv>
#include <cmath>

#include "engine/camera.h"
#include "engine/detail/command_line.h"
#include "engine/detail/json.h"
#include "engine/material.h"
#include "engine/operations.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {

namespace {

std::string error(const std::string& what) {
  JsonWriter w;
  w.beginObject().key("error").value(what).endObject();
  return w.str();
}

std::string ok() { return "{\"ok\":true}"; }

std::optional<double> parseNumber(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

void writeVec(JsonWriter& w, Vec3 v) { w.beginArray().value(v.x).value(v.y).value(v.z).endArray(); }

void writeRecord(JsonWriter& w, const Object& o) {
  w.beginObject();
  w.key("name").value(o.name());
  w.key("tag").value(o.tag());
  w.key("active").value(o.activeInHierarchy());
  w.key("parent");
  if (o.parent())
    w.value(o.parent()->name());
  else
    w.null();
  w.key("position");
  writeVec(w, o.position());
  w.key("euler");
  writeVec(w, o.euler());
  w.key("scale");
  writeVec(w, o.localScale());
  const Renderer* r = o.get<Renderer>();
  w.key("material");
  if (r && r->sharedMaterial())
    w.value(r->materialName());
  else
    w.null();
  w.key("colour");
  if (r && r->sharedMaterial()) {
    Color c = r->color();
    w.beginArray().value(c.r).value(c.g).value(c.b).value(c.a).endArray();
  } else {
    w.null();
  }
  w.key("kinematic");
  if (const Body* b = o.get<Body>())
    w.value(b->kinematic());
  else
    w.null();
  w.key("text");
  if (const Text* t = o.get<Text>())
    w.value(t->text);
  else
    w.null();
  w.endObject();
}

std::string records(const std::vector<Object*>& list) {
  JsonWriter w;
  w.beginObject().key("objects").beginArray();
  for (Object* o : list) writeRecord(w, *o);
  w.endArray().endObject();
  return w.str();
}

// The first active UI element with that object name.
Object* findUI(Runtime& rt, const std::string& name) {
  for (Object* o : rt.all())
    if (o->name() == name && o->get<UIRect>()) return o;
  return nullptr;
}

}  // namespace

std::string Automation::record(const Object& o) const {
  JsonWriter w;
  writeRecord(w, o);
  return w.str();
}

void Automation::runFrames(int n) {
  for (int i = 0; i < n; ++i) {
    if (runFrame_)
      runFrame_();
    else
      rt_.frame(dt_);
  }
}

std::string Automation::execute(const std::string& line) {
  CommandLine cl = splitCommandLine(line);
  if (!cl.error.empty()) return error(cl.error);
  if (cl.words.empty()) return "";
  const auto& a = cl.words;
  const std::string& cmd = a[0];
  auto arg = [&](std::size_t i) -> const std::string& {
    static const std::string empty;
    return i < a.size() ? a[i] : empty;
  };
  auto pointerArg = [&](std::size_t i) -> std::optional<int> {
    if (i >= a.size()) return 0;
    return Operations::parseInt(a[i]);
  };

  if (cmd == "advance") {
    auto s = parseNumber(arg(1));
    if (!s || *s < 0) return error("advance needs SECONDS");
    int frames = int(std::ceil(*s / dt_ - 1e-6));
    runFrames(frames);
    return ok();
  }
  if (cmd == "frames") {
    auto n = Operations::parseInt(arg(1));
    if (!n || *n < 0) return error("frames needs N");
    runFrames(*n);
    return ok();
  }
  if (cmd == "press" || cmd == "down" || cmd == "up") {
    Object* o = findUI(rt_, arg(1));
    if (!o) return error("no active UI element named " + arg(1));
    if (!rt_.uiShown(*o)) return error("UI element " + arg(1) + " is scrolled out of view");
    auto p = pointerArg(2);
    if (!p) return error("bad pointer id");
    Rect r = rt_.screenRect(*o);
    Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    if (cmd != "up") {
      rt_.input().queuePointer(*p, c, true);
      runFrames(1);
    }
    if (cmd != "down") {
      rt_.input().queuePointer(*p, c, false);
      runFrames(1);
    }
    return ok();
  }
  if (cmd == "tap" || cmd == "tapdown" || cmd == "tapup") {
    Object* o = rt_.find(arg(1));
    if (!o) return error("no active object named " + arg(1));
    Camera* cam = rt_.mainCamera();
    if (!cam) return error("no camera");
    Vec3 at = o->position();
    if (auto* r = o->get<Renderer>(); r && r->mesh != kNoMesh) at = r->bounds().center();
    Vec3 s = cam->worldToScreen(at);
    if (s.z <= 0) return error("object is behind the camera");
    Vec2 c{s.x, s.y};
    rt_.input().queueMove(0, c);
    if (cmd != "tapup") {
      rt_.input().queuePointer(0, c, true);
      runFrames(1);
    }
    if (cmd != "tapdown") {
      rt_.input().queuePointer(0, c, false);
      runFrames(1);
    }
    return ok();
  }
  if (cmd == "pointer") {
    auto x = parseNumber(arg(1)), y = parseNumber(arg(2));
    if (!x || !y || (arg(3) != "down" && arg(3) != "up" && arg(3) != "move"))
      return error("pointer X Y down|up|move");
    const Vec2 at{float(*x), float(*y)};
    if (arg(3) == "move") {
      rt_.input().queueMove(0, at);  // drags: the pointer moves while it is held
    } else {
      rt_.input().queuePointer(0, at, arg(3) == "down");
    }
    runFrames(1);
    return ok();
  }
  if (cmd == "key") {
    static const std::map<std::string, Key> keys{
        {"back", Key::Back}, {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},
        {"down", Key::Down}};
    auto it = keys.find(arg(1));
    if (it == keys.end()) return error("key back|left|right");
    rt_.input().queueKey(it->second);
    runFrames(1);
    return ok();
  }
  if (cmd == "call") {
    auto dot = arg(1).find('.');
    if (dot == std::string::npos) return error("call TYPE.OPERATION [ARG]");
    std::string type = arg(1).substr(0, dot), op = arg(1).substr(dot + 1);
    const Operations::Fn* fn = Operations::global().find(type, op);
    if (!fn) return error("unknown operation " + arg(1));
    Component* target = nullptr;
    for (Object* o : rt_.all()) {
      for (auto& c : o->components())
        if (c->typeName() == type) {
          target = c.get();
          break;
        }
      if (target) break;
    }
    if (!target) return error("no active component " + type);
    try {
      if (!(*fn)(*target, arg(2))) return error("bad argument for " + arg(1));
    } catch (const std::exception& e) {
      return error(std::string("operation failed: ") + e.what());
    }
    return ok();
  }
  if (cmd == "dump") {
    JsonWriter w;
    w.beginObject().key("scene").value(rt_.sceneName()).key("time").value(rt_.sceneTime());
    w.key("objects").beginArray();
    for (Object* o : rt_.allIncludingInactive()) writeRecord(w, *o);
    w.endArray().endObject();
    return w.str();
  }
  if (cmd == "find") {
    std::vector<Object*> list;
    for (Object* o : rt_.all())
      if (o->name() == arg(1)) list.push_back(o);
    return records(list);
  }
  if (cmd == "tagged") return records(rt_.findAllWithTag(arg(1)));
  if (cmd == "setting") {
    const std::string& op = arg(1);
    const std::string& key = arg(2);
    if (key.empty()) return error("setting needs a KEY");
    if (op == "get") {
      JsonWriter w;
      w.beginObject().key("value");
      if (arg(3) == "int")
        w.value(rt_.settings().getInt(key));
      else if (arg(3) == "text")
        w.value(rt_.settings().getText(key));
      else
        return error("setting get KEY int|text");
      w.endObject();
      return w.str();
    }
    if (op == "set") {
      if (a.size() < 5) return error("setting set KEY int|text VALUE");
      if (arg(3) == "int") {
        auto v = Operations::parseInt(arg(4));
        if (!v) return error("not an integer: " + arg(4));
        rt_.settings().setInt(key, *v);
      } else if (arg(3) == "text") {
        rt_.settings().setText(key, arg(4));
      } else {
        return error("setting set KEY int|text VALUE");
      }
      return ok();
    }
    if (op == "delete") {
      rt_.settings().remove(key);
      return ok();
    }
    return error("setting get|set|delete");
  }
  if (cmd == "log") {
    JsonWriter w;
    w.beginObject().key("lines").beginArray();
    for (const std::string& l : rt_.log().takeNew()) w.value(l);
    w.endArray().endObject();
    return w.str();
  }
  if (cmd == "screenshot") {
    if (!screenshot_) return error("screenshot needs the windowed game");
    if (arg(1).empty()) return error("screenshot FILE");
    std::string failure = screenshot_(arg(1));
    return failure.empty() ? ok() : error(failure);
  }
  if (cmd == "scene") {
    JsonWriter w;
    w.beginObject().key("scene").value(rt_.sceneName()).endObject();
    return w.str();
  }
  if (cmd == "load") {
    if (!rt_.hasScene(arg(1))) return error("unknown scene " + arg(1));
    rt_.loadScene(arg(1));
    return ok();
  }
  return error("unknown command " + cmd);
}

}  // namespace tess
