// The automation commands: one table row and one short function per command.
#include "engine/automation.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/camera.h"
#include "engine/detail/automation_commands.h"
#include "engine/detail/command_line.h"
#include "engine/detail/json.h"
#include "engine/detail/number_reader.h"
#include "engine/detail/object_record.h"
#include "engine/material.h"
#include "engine/object.h"
#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {

namespace {

using namespace detail::commands;

// --- Time ---

std::string frames(Automation& au, const Words& a) {
  auto n = readInt(word(a, 1), 0, Automation::kMaxFramesPerCommand);
  if (!n)
    return error("frames needs N from 0 to " + std::to_string(Automation::kMaxFramesPerCommand));
  au.runFrames(*n);
  return ok();
}

std::string advance(Automation& au, const Words& a) {
  // The longest time is the frame cap times the frame length: at 0.25 s a frame, 100000 frames
  // make 25000 s.
  const double limit = Automation::kMaxFramesPerCommand * double(au.frameTime());
  auto s = readNumber(word(a, 1), 0, limit);
  if (!s) {
    JsonWriter cap;
    cap.value(limit);
    return error("advance needs SECONDS from 0 to " + cap.str() + " (" +
                 std::to_string(Automation::kMaxFramesPerCommand) + " frames)");
  }
  // Part of a frame counts as a whole one, but the 1e-6 taken off first keeps a tiny rounding
  // excess from costing an extra frame. With 0.25 s frames, 1 s gives ceil(3.999999) = 4 and 1.1 s
  // gives ceil(4.399999) = 5.
  double n = std::ceil(*s / au.frameTime() - 1e-6);
  au.runFrames(int(std::clamp(n, 0.0, double(Automation::kMaxFramesPerCommand))));
  return ok();
}

// --- Operations ---

// `call TYPE.OPERATION [ARG]`: runs in the next frame where a button's click would run, so
// it has exactly a press's effects; answers once that frame is over.
std::string call(Automation& au, const Words& a) {
  Runtime& rt = au.runtime();
  // Before the first frame the scene's start hooks have not run yet: run them first, so
  // the call meets the scene a button would.
  if (rt.frameCount() == 0) au.runFrames(1);
  // Splits at the first dot: "Door.open" gives type Door and operation open, and a later dot stays
  // in the operation's name.
  auto dot = a[1].find('.');
  if (dot == std::string::npos) return error("call TYPE.OPERATION [ARG]");
  std::string type = a[1].substr(0, dot), op = a[1].substr(dot + 1);
  const Operations::Fn* fn = Operations::global().find(type, op);
  if (!fn) return error("unknown operation " + a[1]);
  Component* target = rt.findComponentNamed(type);
  if (!target) return error("no active component " + type);
  struct Outcome {
    bool ran = false;
    std::string failure;
  };
  // Shared with the queued function, which may outlive this one: if the frame run below does not
  // reach it, it still writes to live memory whenever it runs.
  auto outcome = std::make_shared<Outcome>();
  // Captures a ComponentRef and not the raw pointer, because the component can be destroyed or its
  // object made inactive between queueing and running; both are tested again inside.
  rt.queueCall([outcome, fn, ref = ComponentRef<Component>(target), type, what = a[1],
                argument = word(a, 2)] {
    outcome->ran = true;
    Component* c = ref.get();
    if (!c || !c->object().activeInHierarchy()) {
      outcome->failure = "no active component " + type;
      return;
    }
    // A std::exception from the operation becomes an error answer here instead of unwinding
    // through the frame.
    try {
      if (!(*fn)(*c, argument)) outcome->failure = "bad argument for " + what;
    } catch (const std::exception& e) {
      outcome->failure = std::string("operation failed: ") + e.what();
    }
  });
  au.runFrames(1);
  // Tells a call the frame never reached from one that succeeded, since both leave failure empty.
  if (!outcome->ran) return error("the call did not run");
  return outcome->failure.empty() ? ok() : error(outcome->failure);
}

// --- Looking ---

std::string dump(Automation& au, const Words&) {
  Runtime& rt = au.runtime();
  JsonWriter w;
  w.beginObject().key("scene").value(rt.sceneName()).key("time").value(rt.sceneTime());
  w.key("objects").beginArray();
  // Takes in inactive objects as well, unlike find, which goes through all().
  for (Object* o : rt.allIncludingInactive()) writeObjectRecord(w, *o);
  w.endArray().endObject();
  return w.str();
}

std::string find(Automation& au, const Words& a) {
  // Several objects may share a name, so every match is collected; no match is an empty list, not
  // an error.
  std::vector<Object*> list;
  for (Object* o : au.runtime().all())
    if (o->name() == a[1]) list.push_back(o);
  return objectRecords(list);
}

std::string tagged(Automation& au, const Words& a) {
  return objectRecords(au.runtime().findAllWithTag(a[1]));
}

std::string log(Automation& au, const Words&) {
  JsonWriter w;
  w.beginObject().key("lines").beginArray();
  for (const std::string& l : au.runtime().log().takeNew()) w.value(l);
  w.endArray().endObject();
  return w.str();
}

std::string scene(Automation& au, const Words&) {
  JsonWriter w;
  w.beginObject().key("scene").value(au.runtime().sceneName()).endObject();
  return w.str();
}

std::string load(Automation& au, const Words& a) {
  // Checked before loading, so an unknown name leaves the current scene alone. This command runs
  // no frame of its own.
  if (!au.runtime().hasScene(a[1])) return error("unknown scene " + a[1]);
  au.runtime().loadScene(a[1]);
  return ok();
}

std::string screenshot(Automation& au, const Words& a) {
  // Must come before the call below, because calling an empty std::function throws.
  if (!au.screenshotHandler()) return error("screenshot needs the windowed game");
  if (a[1].empty()) return error("screenshot FILE");
  std::string failure = au.screenshotHandler()(a[1]);
  return failure.empty() ? ok() : error(failure);
}

// --- Stored settings ---

std::string settingGet(Settings& store, const Words& a) {
  // The object is opened before the type word is checked; an unknown type drops the half-written
  // text and returns an error instead.
  JsonWriter w;
  w.beginObject().key("value");
  if (a[3] == "int")
    w.value(store.getInt(a[2]));
  else if (a[3] == "text")
    w.value(store.getText(a[2]));
  else
    return error("setting get KEY int|text");
  w.endObject();
  return w.str();
}

std::string settingSet(Settings& store, const Words& a) {
  bool stored = false;
  if (a[3] == "int") {
    // The full 32-bit range is allowed, and a value beyond it, such as 2147483648, is refused
    // rather than wrapped.
    auto v = readInt(a[4], INT32_MIN, INT32_MAX);
    if (!v) return error("not a 32-bit integer: " + a[4]);
    stored = store.setInt(a[2], *v);
  } else if (a[3] == "text") {
    stored = store.setText(a[2], a[4]);
  } else {
    return error("setting set KEY int|text VALUE");
  }
  return stored ? ok() : error("the store refused the write of " + a[2]);
}

std::string setting(Automation& au, const Words& a) {
  Settings& store = au.runtime().settings();
  struct Sub {
    std::string_view name;
    // Counts every word of the line, `setting` included, unlike minArgs and maxArgs in Command.
    std::size_t words;
    const char* usage;
  };
  static constexpr std::array<Sub, 3> subs{{{"get", 4, "setting get KEY int|text"},
                                            {"set", 5, "setting set KEY int|text VALUE"},
                                            {"delete", 3, "setting delete KEY"}}};
  for (const Sub& s : subs) {
    if (a[1] != s.name) continue;
    // The command table lets 2 to 4 arguments through for all three forms, so the exact count is
    // checked here, before the helpers read a[3] and a[4] without a test.
    if (a.size() != s.words) return error(s.usage);
    if (a[2].empty()) return error("setting needs a KEY");
    if (s.name == "get") return settingGet(store, a);
    if (s.name == "set") return settingSet(store, a);
    // Only delete is left at this point, since the name matched one of the three rows.
    return store.remove(a[2]) ? ok() : error("the store refused the removal of " + a[2]);
  }
  return error("setting get|set|delete");
}

// --- The table ---

struct Command {
  std::string_view name;
  std::size_t minArgs, maxArgs;  // words after the command's own
  std::string_view usage;
  std::string (*run)(Automation&, const Words&);
};

constexpr Command kCommands[] = {
    {"advance", 1, 1, "advance SECONDS", advance},
    {"frames", 1, 1, "frames N", frames},
    {"press", 1, 1, "press NAME", press},
    {"down", 1, 2, "down NAME [POINTER]", down},
    {"up", 1, 2, "up NAME [POINTER]", up},
    {"tap", 1, 1, "tap NAME", tap},
    {"tapdown", 1, 1, "tapdown NAME", tapdown},
    {"tapup", 1, 1, "tapup NAME", tapup},
    {"pointer", 3, 3, "pointer X Y down|up|move", pointer},
    {"key", 1, 1, "key back|left|right", key},
    {"keydown", 1, 1, "keydown NAME", keydown},
    {"keyup", 1, 1, "keyup NAME", keyup},
    {"wheel", 1, 1, "wheel NOTCHES", wheel},
    {"rightdrag", 4, 4, "rightdrag X0 Y0 X1 Y1", rightdrag},
    {"call", 1, 2, "call TYPE.OPERATION [ARG]", call},
    {"dump", 0, 0, "dump", dump},
    {"find", 1, 1, "find NAME", find},
    {"tagged", 1, 1, "tagged TAG", tagged},
    {"setting", 2, 4, "setting get|set|delete KEY ...", setting},
    {"log", 0, 0, "log", log},
    {"scene", 0, 0, "scene", scene},
    {"load", 1, 1, "load NAME", load},
    {"screenshot", 1, 1, "screenshot FILE", screenshot},
};

}  // namespace

Automation::Automation(Runtime& rt, float frameTime) : rt_(rt), dt_(frameTime) {
  // advance divides by the frame time, so it must be above zero; the assert tests this only in
  // builds without NDEBUG. The bounds are narrowed to float first, or a frame time given as
  // exactly 1e-4 would fall just below the double bound.
  assert(frameTime >= float(kMinFrameTime) && frameTime <= float(kMaxFrameTime) &&
         "check the frame time where it comes in (the command line does)");
}

std::string Automation::record(const Object& o) const {
  JsonWriter w;
  writeObjectRecord(w, o);
  return w.str();
}

// The commands pass time through here, so a frame runner, once set, takes the place of the plain
// runtime frame for all of them. Zero or a negative n runs nothing.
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
  // A line that splits without error into no words gets an empty answer; this also guards the a[0]
  // read below.
  if (cl.words.empty()) return "";
  const Words& a = cl.words;
  for (const Command& c : kCommands) {
    if (a[0] != c.name) continue;
    // Leaves out the command's own word: `call Door.open 3` has three words and two arguments,
    // within call's 1 to 2.
    std::size_t args = a.size() - 1;
    if (args < c.minArgs || args > c.maxArgs) return error("usage: " + std::string(c.usage));
    return c.run(*this, a);
  }
  return error("unknown command " + a[0]);
}

}  // namespace tess
