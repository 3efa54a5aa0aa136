/*
 * Plays the game as a random player who can be repeated from a seed: a step draws one weighted
 * action, most of which become text commands for the automation. Those commands pass through one
 * method that keeps a short trail and counts error answers, so a failure can be told with what led
 * to it. Restarting throws the runtime away and opens the same store again, so saved builds live
 * on while every object pointer dies. The checks return an empty string when all is well and
 * otherwise the first broken rule; they remember bricks and build texts between calls. Opening
 * every listed build is a separate pass that ends each opening with the same checks.
 */
#include "monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/stack_control.h"
#include "game/saves/build_text.h"
#include "play_area.h"

namespace tess {

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr std::size_t kTrail = 40;
// The scene jump picks an index below 3, so a name added here needs that number raised as well.
const char* const kScenes[] = {"LoginScene", "SceneLoading", "MainScene"};

// Makes one quoted word of a name for a command line. Quotes and backslashes get a backslash
// before them, so a"b becomes "a\"b".
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Goes by part of the name, so any template with either word in it counts. The check of saved
// builds needs this besides the lookup, since a template can exist without being a brick.
bool isBrickKind(const std::string& templateName) {
  return templateName.find("Round Brick") != std::string::npos ||
         templateName.find("Character") != std::string::npos;
}

std::string describe(const Object& o) {
  std::ostringstream s;
  const Vec3 p = o.position();
  s << '"' << o.name() << "\" tag " << o.tag() << " at (" << p.x << ", " << p.y << ", " << p.z
    << ")";
  return s.str();
}

}  // namespace

// The app starts in the body because that needs the seed and the directory already set. Tracing is
// on whenever the environment variable exists, whatever its value, even empty.
Monkey::Monkey(std::uint32_t seed, std::string dataDir, Rules rules)
    : random_(seed),
      seed_(seed),
      dataDir_(std::move(dataDir)),
      rules_(rules),
      trace_(std::getenv("TESS_MONKEY_TRACE")) {
  startApp();
}

// A fresh process as far as the game can tell: a new runtime over the same store file.
void Monkey::startApp() {
  // The old runtime's frames are added up before it goes. The first start has no runtime yet and
  // so does not count as a restart.
  if (rt_) {
    counts_.frames += rt_->frameCount();
    ++counts_.restarts;
  }
  // The automation works on the runtime it was built with, so it goes first.
  automation_.reset();
  rt_.reset();  // closes the store before it is opened again
  // Its keys are addresses of objects that went with the old runtime.
  movedByPhysics_.clear();
  RuntimeConfig config;
  std::string error;
  config.settings = openSqliteSettings(dataDir_ + "/settings.db", &error);
  config.services.dataDir = dataDir_;
  if (!config.settings) throw std::runtime_error("the store does not open: " + error);
  // Each restart gives the game other random numbers, still fixed by the seed: with seed 5 the
  // first start gets 6 and the next 5 + 7919 + 1 = 7925. The restart count must already be raised
  // here. The player's own generator is not seeded again.
  config.randomSeed = seed_ + std::uint32_t(counts_.restarts) * 7919u + 1u;
  rt_ = std::make_unique<Runtime>(std::move(config));
  // The content has to be registered before the first scene is loaded from it.
  content_ = registerContent(*rt_);
  rt_->loadSceneNow("LoginScene");
  automation_ = std::make_unique<Automation>(*rt_, kFrame);
}

std::string Monkey::run(const std::string& line) {
  // Noted before the command runs, so the trail also holds a command that throws, under the scene
  // it was given in.
  trail_.push_back(rt_->sceneName() + "> " + line);
  if (trail_.size() > kTrail) trail_.pop_front();
  std::string answer = automation_->execute(line);
  if (trace_) {
    std::fprintf(stderr, "%ld %s\n  -> %s\n", counts_.steps, trail_.back().c_str(), answer.c_str());
    for (Object* b : bricks()) {
      const Body* body = b->get<Body>();
      const Renderer* r = b->get<Renderer>();
      // A brick without a renderer is traced as a box of no size at its position.
      const Aabb box = r ? r->bounds() : Aabb{b->position(), b->position()};
      std::fprintf(stderr, "     %s%s, turned %.0f, x %g..%g, z %g..%g\n", describe(*b).c_str(),
                   body && body->kinematic() ? " frozen" : "", b->euler().y, box.min.x, box.max.x,
                   box.min.z, box.max.z);
    }
  }
  // No answer at all means the automation itself broke, which stops the run. An error answer is
  // normal for a random player and is only counted, under the command's first word: a failed
  // "press x" counts as "press".
  if (answer.empty()) throw std::runtime_error("no answer to " + line);
  if (answer.starts_with("{\"error\"")) ++counts_.errors[line.substr(0, line.find(' '))];
  return answer;
}

void Monkey::runFrames(int n) { run("frames " + std::to_string(n)); }

// Both ends of the distribution belong to it, so pick(3) gives 0, 1 or 2. The argument must be at
// least 1, which is why callers turn away empty lists first. The standard does not fix how
// distributions draw, so another standard library may play the same seed differently.
int Monkey::pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
float Monkey::uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

std::string Monkey::trail() const {
  std::string out;
  for (const std::string& l : trail_) out += "  " + l + "\n";
  return out;
}

std::vector<Object*> Monkey::buttons() const {
  std::vector<Object*> out;
  for (Object* o : rt_->all())
    if (o->get<Button>() && rt_->uiShown(*o)) out.push_back(o);
  return out;
}

std::vector<Object*> Monkey::bricks() const {
  std::vector<Object*> out;
  // Ground tiles carry the same component as bricks, so only the name tells them apart.
  for (Object* o : rt_->all())
    if (o->get<StackControl>() && !isGroundTile(o->name())) out.push_back(o);
  return out;
}

void Monkey::pointerAt(Vec2 at, bool down) {
  char line[96];
  // A point of the world may project beyond the screen; it is then pressed at the nearest edge.
  const float x = std::clamp(at.x, 0.f, float(rt_->screenWidth()));
  const float y = std::clamp(at.y, 0.f, float(rt_->screenHeight()));
  std::snprintf(line, sizeof line, "pointer %.1f %.1f %s", x, y, down ? "down" : "up");
  run(line);
}

// A button of the scene, by its name when that is unique, else by the pointer over it.
void Monkey::pressButton(bool hold) {
  const auto list = buttons();
  if (list.empty()) {
    runFrames(1);
    return;
  }
  Object* b = list[std::size_t(pick(int(list.size())))];
  // Quitting ends the game at once; a player mostly presses the menu's other buttons.
  if (b->name() == "btnExit" && pick(4) != 0) b = list[std::size_t(pick(int(list.size())))];
  // Now and then one that was never pressed yet, so that every button is met.
  std::vector<Object*> fresh;
  for (Object* o : list)
    if (counts_.buttons[rt_->sceneName() + "/" + o->name()] == 0) fresh.push_back(o);
  if (!fresh.empty() && pick(2) == 0) b = fresh[std::size_t(pick(int(fresh.size())))];
  // Counted before the press, which may change the scene and with it the name used in the key.
  ++counts_.buttons[rt_->sceneName() + "/" + b->name()];
  // A command that names one of several buttons with the same name could reach another than the
  // one chosen, so those are pressed by position.
  const bool unique = std::count_if(list.begin(), list.end(),
                                    [&](Object* o) { return o->name() == b->name(); }) == 1;
  const Rect r = rt_->screenRect(*b);
  const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  if (!hold) {
    if (unique && pick(2) == 0) {
      run("press " + quoted(b->name()));
    } else {
      pointerAt(centre, true);
      pointerAt(centre, false);
    }
    return;
  }
  // Pointer 0 is left out of the command; 1 and 2 are named in it.
  const int pointer = pick(3);
  const std::string which = pointer ? " " + std::to_string(pointer) : "";
  const std::string held = "advance " + std::to_string(uniform(0.1f, 3.5f));
  if (unique) {
    run("down " + quoted(b->name()) + which);
    run(held);
    run("up " + quoted(b->name()) + which);
  } else {
    pointerAt(centre, true);
    run(held);
    pointerAt(centre, false);
  }
}

// A tap (or a long press) on a brick or a ground tile, where the camera shows it.
void Monkey::tapWorld(bool hold) {
  std::vector<Object*> targets;
  // One tap in three aims at the ground, the others at bricks.
  const bool onGround = pick(3) == 0;
  for (Object* o : rt_->all())
    if (o->get<StackControl>() && isGroundTile(o->name()) == onGround) targets.push_back(o);
  Camera* cam = rt_->mainCamera();
  if (targets.empty() || !cam) {
    tapScreen();
    return;
  }
  Object* t = targets[std::size_t(pick(int(targets.size())))];
  Vec3 at = t->position();
  if (const Renderer* r = t->get<Renderer>()) at = r->bounds().center();
  // Up to 0.3 off the middle along the ground, so taps do not always land on the same spot.
  const Vec3 s = cam->worldToScreen(at + Vec3(uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f)));
  // A depth of zero or less lies behind the camera, where the projected point means nothing.
  // Written as a negation so that a depth that is not a number is refused too.
  if (!(s.z > 0) || !std::isfinite(s.x) || !std::isfinite(s.y)) {
    tapScreen();
    return;
  }
  pointerAt({s.x, s.y}, true);
  if (hold) run("advance " + std::to_string(uniform(0.1f, 2.5f)));
  pointerAt({s.x, s.y}, false);
}

void Monkey::tapScreen() {
  const Vec2 at{uniform(0, float(rt_->screenWidth())), uniform(0, float(rt_->screenHeight()))};
  pointerAt(at, true);
  // One tap in four is held, for 1 to 30 frames, which is half a second at most.
  if (pick(4) == 0) run("frames " + std::to_string(1 + pick(30)));
  pointerAt(at, false);
}

void Monkey::pressKey() {
  static const char* const keys[] = {"back", "left", "right", "up", "down"};
  run(std::string("key ") + keys[pick(5)]);
}

void Monkey::jumpTime() {
  static const float jumps[] = {0.02f, 0.1f, 0.3f, 0.7f, 1.05f, 2.1f, 4.f};
  // About one jump in 200 leaves the game alone for 20 to 119 seconds; the others take a short
  // span from the table.
  const bool leftAlone = pick(200) == 0;
  run("advance " + (leftAlone ? std::to_string(20 + pick(100)) : std::to_string(jumps[pick(7)])));
}

void Monkey::loadScene() {
  run(std::string("load ") + kScenes[pick(3)]);
  runFrames(1 + pick(3));
}

// The building controls, pressed a few times in a row as a player builds.
void Monkey::moveBrick() {
  static const char* const controls[] = {"ButtonForward",  "ButtonBack", "ButtonLeft",
                                         "ButtonRight",    "ButtonCopy", "ButtonTurnLeft",
                                         "ButtonTurnRight"};
  const std::string name = controls[pick(7)];
  Object* b = rt_->find(name);
  // The control may be missing or hidden in this scene. A frame is run instead, so the step still
  // lets time pass.
  if (!b || !rt_->uiShown(*b)) {
    runFrames(1);
    return;
  }
  for (int n = 1 + pick(4); n > 0; --n) run("press " + name);
}

void Monkey::createBrick() {
  // Gives -2 to 39, so negative kinds are asked for as well.
  run("call GameManager.CreateBricks " + std::to_string(pick(42) - 2));
  runFrames(1);
}

void Monkey::step() {
  ++counts_.steps;
  // Filed under the scene the step began in, before its action can change it.
  ++counts_.stepsIn[rt_->sceneName()];
  // What the player does next, by weight.
  struct Action {
    const char* name;
    int weight;
    void (*act)(Monkey&);
  };
  // Weights are relative and need not add up to anything round: they now total 104, so a plain
  // press comes about one time in three.
  static const Action actions[] = {
      {"press", 34, [](Monkey& m) { m.pressButton(false); }},
      {"hold", 6, [](Monkey& m) { m.pressButton(true); }},
      {"tap", 16, [](Monkey& m) { m.tapWorld(false); }},
      {"long tap", 3, [](Monkey& m) { m.tapWorld(true); }},
      {"screen", 6, [](Monkey& m) { m.tapScreen(); }},
      {"key", 6, [](Monkey& m) { m.pressKey(); }},
      {"time", 12, [](Monkey& m) { m.jumpTime(); }},
      {"frames", 5, [](Monkey& m) { m.runFrames(1 + m.pick(4)); }},
      {"scene", 1, [](Monkey& m) { m.loadScene(); }},
      {"brick", 6, [](Monkey& m) { m.createBrick(); }},
      {"build", 8, [](Monkey& m) { m.moveBrick(); }},
      {"restart", 1,
       [](Monkey& m) {
         m.trail_.push_back("(the app starts again)");
         m.startApp();
       }},
  };
  int total = 0;
  for (const Action& a : actions) total += a.weight;
  int roll = pick(total);
  for (const Action& a : actions) {
    // Takes weights off the roll until it falls below zero. A roll of 45 goes to 11 after "press"
    // and 5 after "hold", then below zero at "tap", which is played.
    if ((roll -= a.weight) >= 0) continue;
    ++counts_.actions[a.name];
    a.act(*this);
    break;
  }
  if (rt_->quitRequested()) {  // the menu's quit: the player opens the app again
    trail_.push_back("(the app quit and starts again)");
    startApp();
  }
  if (rt_->sceneName() == "MainScene")
    counts_.mostBricks = std::max(counts_.mostBricks, bricks().size());
}

std::string Monkey::check() {
  std::size_t selected = 0;
  // Inactive objects are included, so a hidden object that kept the "selected" tag still counts
  // towards the limit of one.
  for (Object* o : rt_->allIncludingInactive()) {
    if (!finite(o->position())) return "a position is not finite: " + describe(*o);
    if (o->compareTag("selected")) ++selected;
  }
  if (selected > 1) {
    std::string all;
    for (Object* o : rt_->allIncludingInactive())
      if (o->compareTag("selected")) all += "\n  " + describe(*o);
    return std::to_string(selected) + " objects are tagged \"selected\":" + all;
  }
  if (rt_->sceneName() == "MainScene") {
    bool sunk = false, off = false, frozenIn = false;
    // Keeps the text of the first case of the whole run. The flag marks this check, so three
    // sunken bricks found at once add one to the count of steps, not three.
    auto note = [&](Counts::Noted& n, bool& seen, const std::string& what) {
      if (!seen && n.first.empty()) n.first = "step " + std::to_string(counts_.steps) + ": " + what;
      seen = true;
    };
    for (Object* b : bricks()) {
      const Vec3 at = b->position();
      const Renderer* r = b->get<Renderer>();
      const Body* body = b->get<Body>();
      // Frozen by rest where physics left it, not placed so by a build being opened (a
      // rebuilt brick stands where its text puts it).
      const bool kinematic = body && body->kinematic();
      auto seen = movedByPhysics_.find(b);
      // An address can be used again after its object was freed. The stored handle then no longer
      // gives this brick, and the old entry would wrongly say that physics had moved it.
      if (seen != movedByPhysics_.end() && seen->second.get() != b) {
        movedByPhysics_.erase(seen);  // another object at a freed one's address
        seen = movedByPhysics_.end();
      }
      // Remembered from the first check that finds the brick not kinematic.
      if (!kinematic && seen == movedByPhysics_.end()) seen = movedByPhysics_.emplace(b, b).first;
      // The selected brick is left out, as are bricks that no check has yet seen moving.
      const bool frozen = kinematic && !b->compareTag("selected") && seen != movedByPhysics_.end();
      if (!play_area::withinFences(at)) {
        const std::string what = "a brick went through a fence: " + describe(*b);
        // Under the strict rule this ends the check as a failure; otherwise it is counted, and the
        // brick skips the tests below.
        if (rules_.strictFence) return what;
        note(counts_.offBoard, off, what);
        continue;
      }
      if (frozen && r && !play_area::restsInside(r->bounds())) {
        const Aabb box = r->bounds();
        const std::string what = "a brick froze reaching into a fence: " + describe(*b) +
                                 ", footprint x " + std::to_string(box.min.x) + ".." +
                                 std::to_string(box.max.x) + ", z " + std::to_string(box.min.z) +
                                 ".." + std::to_string(box.max.z);
        if (rules_.strictRest) return what;
        note(counts_.frozenInFence, frozenIn, what);
      }
      // Measured at the lowest point of the bounds, since a brick's position need not be at its
      // base. Without a renderer the position has to do.
      const float bottom = r ? r->bounds().min.y : at.y;
      if (bottom >= play_area::kSurface - rules_.plateTolerance) continue;
      const std::string what =
          "a brick is below the plate (bottom at " + std::to_string(bottom) + "): " + describe(*b);
      if (rules_.strictPlate) return what;
      note(counts_.sunk, sunk, what);
    }
    counts_.sunk.steps += sunk;
    counts_.offBoard.steps += off;
    counts_.frozenInFence.steps += frozenIn;
  }
  // Every listed build reads whole and names only kinds we have; a text checked once is not
  // read again until it changes.
  Settings& store = rt_->settings();
  for (const std::string& name : saves::listedBuilds(store.getText("SavedScenes"))) {
    if (!store.has(name)) return "\"" + name + "\" is listed but not stored";
    std::string text = store.getText(name);
    auto known = loadable_.find(name);
    // The text itself is compared, so a build saved again under the same name is read again. These
    // entries hold no pointers and stay good over a restart.
    if (known != loadable_.end() && known->second == text) continue;
    const saves::ParsedBuild build = saves::parse(text);
    if (!build.complete()) return "\"" + name + "\" does not read: " + build.error;
    for (const saves::BrickRecord& b : build.bricks) {
      const std::string kind = templateNameOf(b.name);
      if (!isBrickKind(kind) || !rt_->templateNamed(kind))
        return "\"" + name + "\" holds a kind we do not have: " + b.name;
    }
    // Stored only after every brick passed, so a text that failed is never taken for checked.
    loadable_[name] = std::move(text);
  }
  return "";
}

std::string Monkey::openEveryListedBuild() {
  Settings& store = rt_->settings();
  for (const std::string& name : saves::listedBuilds(store.getText("SavedScenes"))) {
    // Read before the scene opens, to know how many bricks to expect.
    const saves::ParsedBuild build = saves::parse(store.getText(name));
    if (!store.setText("loadscene", name)) return "the store refused the request for " + name;
    trail_.push_back("(opens " + name + ")");
    // Drops the lines logged so far, so that an error found below belongs to this opening.
    rt_->log().takeNew();
    rt_->loadSceneNow("MainScene");
    runFrames(1);
    ++counts_.buildsOpened;
    for (const std::string& line : rt_->log().takeNew())
      if (line == "LoadBricks error.") return "\"" + name + "\" logged " + line;
    if (bricks().size() != build.bricks.size())
      return "\"" + name + "\" holds " + std::to_string(build.bricks.size()) + " bricks, opened " +
             std::to_string(bricks().size());
    // The scene has to use the request up; left in the store, it would open this build again at
    // the next start.
    if (!store.getText("loadscene").empty()) return "opening \"" + name + "\" left the request";
    if (std::string failure = check(); !failure.empty())
      return "after opening \"" + name + "\": " + failure;
  }
  return "";
}

}  // namespace tess
