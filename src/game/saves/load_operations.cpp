// Opening a saved build: LoadScene asks the next build scene for it through "loadscene";
// that scene's start-up calls LoadBricks, which recolours the sky and the ground and
// recreates every brick from its template.
#include <algorithm>
#include <stdexcept>

#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "engine/ui.h"
#include "game/bricks/brick_names.h"
#include "game/buildscene/game_manager.h"
#include "game/saves/build_shelf.h"
#include "game/saves/build_text.h"
#include "game/saves/saved_builds.h"

namespace tess {

namespace {

// Only registered brick templates: a stored name picks one of them or nothing, never a UI
// template, a ground tile or anything outside the registry.
const Object& brickTemplate(const Runtime& rt, const std::string& name) {
  const Object* t = saves::isStoredKind(name) ? rt.templateNamed(name) : nullptr;
  if (!t) throw std::runtime_error("no brick template named " + name);
  return *t;
}

Renderer& rendererOf(Object* o) {
  Renderer* r = o ? o->get<Renderer>() : nullptr;
  if (!r) throw std::runtime_error("a rebuilt brick has no renderer where its colour goes");
  return *r;
}

constexpr const char* kRequestKey = "loadscene";
constexpr std::size_t kProgressReports = 100;

}  // namespace

namespace saves {

std::string requestedBuild(const Settings& store) {
  if (const std::string* held = store.heldForRun(kRequestKey)) return *held;
  return store.getText(kRequestKey);
}

// A refused write still opens the build (or consumes the request) in this run; a stored one
// is what every reader sees.
void setRequestedBuild(Settings& store, const std::string& name) {
  if (store.setText(kRequestKey, name)) {
    store.releaseHeld(kRequestKey);
  } else {
    store.holdForRun(kRequestKey, name);
  }
}

}  // namespace saves

std::optional<std::string> tooLargeToOpen(const Settings& store, const std::string& name) {
  const std::string text = store.getText(name);
  // Every record begins with ">", which no name or number holds.
  const auto records = std::size_t(std::count(text.begin(), text.end(), '>'));
  if (records <= kBrickLimit) return std::nullopt;
  return "\"" + name + "\" has " + std::to_string(records) +
         " bricks: a build opens with at most " + std::to_string(kBrickLimit) + ".";
}

bool requestSavedBuild(Settings& store, const std::string& name, std::string* error) {
  const auto listed = saves::listedBuilds(store.getText("SavedScenes"));
  if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
    if (error) *error = "no saved build named \"" + name + "\"";
    return false;
  }
  if (auto refusal = tooLargeToOpen(store, name)) {
    if (error) *error = *refusal;
    return false;
  }
  saves::setRequestedBuild(store, name);
  return true;
}

void BuildShelf::open() {
  Runtime& rt = gm_.runtime();
  try {
    Object* pressed = rt.selectedUI();
    Object* entry = pressed ? pressed->parent() : nullptr;
    Text* label = entry ? entry->getInChildren<Text>() : nullptr;
    if (!label) throw std::runtime_error("no list entry behind the pressed button");
    toOpen_ = label->text;
    // Refused where it stands: the build on screen stays.
    if (auto refusal = tooLargeToOpen(rt.settings(), toOpen_)) {
      rt.log().write(*refusal);
      return;
    }
    saves::setRequestedBuild(rt.settings(), toOpen_);
    rt.loadScene(rt.sceneName());
  } catch (const std::exception&) {
    rt.log().write("Load scene error.");
  }
}

// After the catalogue and colour 0, before the advert timer.
void BuildShelf::rebuildAsked() {
  if (!saves::requestedBuild(gm_.runtime().settings()).empty()) loadBricks();
}

void BuildShelf::loadBricks() {
  Runtime& rt = gm_.runtime();
  Settings& store = rt.settings();
  try {
    toOpen_ = saves::requestedBuild(store);
    // Consumed as the load begins: a damaged build is tried once, not at every later start.
    saves::setRequestedBuild(store, "");
    if (auto refusal = tooLargeToOpen(store, toOpen_)) {
      rt.log().write(*refusal);
      return;
    }
    LoadingScreen* loading = rt.services().loading.get();
    if (loading) loading->progress(0);
    const saves::ParsedBuild build = saves::parse(store.getText(toOpen_));

    if (build.sky) rendererOf(gm_.panelZemin.get()).setColor(*build.sky);
    if (build.ground)
      for (Object* tile : rt.findAllWithTag(tags::kGroundTile))
        rendererOf(tile).setColor(*build.ground);

    // The loading screen hears of a big build's making about a hundred times.
    const std::size_t total = build.bricks.size();
    const std::size_t step = std::max<std::size_t>(total / kProgressReports, 1);
    std::size_t made = 0;
    for (const saves::BrickRecord& brick : build.bricks) {
      const Object& kind = brickTemplate(rt, templateNameOf(brick.name));
      Object& o = rt.instantiate(kind, brick.position, eulerToQuat(brick.angles));
      o.setTag(tags::kUntagged);
      // A placed brick: it stands where it was saved instead of falling until its first
      // freeze (a brick saved in mid-air would otherwise drop and change the build).
      if (Body* body = o.get<Body>()) body->setKinematic(true);
      rendererOf(&o).setColor(brick.color);
      if (const BrickKind* k = brickKindOf(o.name()); k && k->colourPart == ColourPart::Insert)
        rendererOf(o.child(0)).setColor(brick.color);
      gm_.CloseSaveMenu();
      if (loading && (++made % step == 0 || made == total))
        loading->progress(float(made) / float(total));
    }
    if (!build.complete()) throw std::runtime_error(build.error);
  } catch (const std::exception&) {
    rt.log().write("LoadBricks error.");
  }
}

}  // namespace tess
