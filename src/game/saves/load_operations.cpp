// Opening a saved build: LoadScene asks the next build scene for it through "loadscene";
// that scene's start-up calls LoadBricks, which recolours the sky and the ground and
// recreates every brick from its template.
#include <algorithm>
#include <stdexcept>

#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/bricks/brick_names.h"
#include "game/buildscene/game_manager.h"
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

bool requestSavedBuild(Settings& store, const std::string& name, std::string* error) {
  const auto listed = saves::listedBuilds(store.getText("SavedScenes"));
  if (std::find(listed.begin(), listed.end(), name) == listed.end()) {
    if (error) *error = "no saved build named \"" + name + "\"";
    return false;
  }
  saves::setRequestedBuild(store, name);
  return true;
}

void GameManager::LoadScene() {
  Runtime& rt = runtime();
  try {
    Object* pressed = rt.selectedUI();
    Object* entry = pressed ? pressed->parent() : nullptr;
    Text* label = entry ? entry->getInChildren<Text>() : nullptr;
    if (!label) throw std::runtime_error("no list entry behind the pressed button");
    loadSceneName = label->text;
    saves::setRequestedBuild(rt.settings(), loadSceneName);
    rt.loadScene(rt.sceneName());
  } catch (const std::exception&) {
    rt.log().write("Load scene error.");
  }
}

void GameManager::LoadBricks() {
  Runtime& rt = runtime();
  Settings& store = rt.settings();
  try {
    loadSceneName = saves::requestedBuild(store);
    // Consumed as the load begins: a damaged build is tried once, not at every later start.
    saves::setRequestedBuild(store, "");
    const saves::ParsedBuild build = saves::parse(store.getText(loadSceneName));

    if (build.sky) rendererOf(panelZemin.get()).setColor(*build.sky);
    if (build.ground)
      for (Object* tile : rt.findAllWithTag("groundprt")) rendererOf(tile).setColor(*build.ground);

    for (const saves::BrickRecord& brick : build.bricks) {
      const Object& kind = brickTemplate(rt, templateNameOf(brick.name));
      Object& o = rt.instantiate(kind, brick.position, eulerToQuat(brick.angles));
      o.setTag("Untagged");
      // A placed brick: it stands where it was saved instead of falling until its first
      // freeze (a brick saved in mid-air would otherwise drop and change the build).
      if (Body* body = o.get<Body>()) body->setKinematic(true);
      rendererOf(&o).setColor(brick.color);
      if (o.name().find("out") != std::string::npos) rendererOf(o.child(0)).setColor(brick.color);
      CloseSaveMenu();
    }
    if (!build.complete()) throw std::runtime_error(build.error);
  } catch (const std::exception&) {
    rt.log().write("LoadBricks error.");
  }
}

}  // namespace tess
