// Build-scene start-up, the brick catalogue and spawning.
#include <stdexcept>

#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/buildscene/desktop_controls.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/undo_history.h"
#include "game/engagement/ads_manager.h"
#include "game/saves/saved_builds.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

namespace {

constexpr int kWiredButtons = 36;  // button37 is left to the scene's own binding
constexpr int kFigureKind = 35;    // keeps its own colours
constexpr float kTargetAboveGround = 8;

// A camera quadrant and the base point where bricks spawn while the camera looks from it.
struct Quadrant {
  std::int16_t number;
  float x, y, z;
};

// Bounds are exact: 45 and 315 belong to quadrant 1, 135 to 2, 225 to 3.
Quadrant quadrantOfYaw(float yaw) {
  // The tests run in ascending order, so each needs only its upper bound: 100 fails the first and
  // gives quadrant 2. Quadrants 1 and 3 share a point here; spawnSelected mirrors z for 3.
  if (yaw <= 45 || yaw >= 315) return {1, -0.2f, 0, plate::kFirstRowZ};
  if (yaw <= 135) return {2, -12.436f, 0, 0.38307112f};
  if (yaw <= 225) return {3, -0.2f, 0, plate::kFirstRowZ};
  return {4, 12.68f, 0, 0.38307112f};
}

}  // namespace

// The material and the tagged objects are looked up before the steps below use them;
// SelectColor(0) also paints a selected brick if the catalogue is closed.
void GameManager::onStart() {
  Runtime& rt = runtime();
  rt.setTargetFrameRate(300);

  startlocationz = plate::kFirstRowZ;
  SetGround();

  movestarted = false;
  moveleftpanelcount = 0;
  rotationno = 1;

  selectedobject = rt.findWithTag("selected");
  SelectedMaterial = Material[0];
  camerasetup = rt.findWithTag("CameraSetup");
  mainCamera = rt.findWithTag("MainCamera");
  targetObject = rt.findWithTag("Target");
  cnvs = rt.findWithTag("ekran");
  adsmanager = rt.findWithTag("AdsManager");

  wireCatalogue();
  SelectColor(0);
  showRatingReward();
  if (!saves::requestedBuild(rt.settings()).empty()) rebuildRequestedBuild();
  every(200.f, 300.f, [this] { ShowAraInstantiniateAds(); });
  requestRestartAdvert();
}

void GameManager::wireCatalogue() {
  // The listener holds a reference it can test, not a bare pointer, so a click after the manager
  // is gone does nothing.
  ComponentRef<GameManager> self(this);
  for (int n = 1; n <= kWiredButtons; ++n) {
    Object* b = button[std::size_t(n)].get();
    Button* clickable = b ? b->get<Button>() : nullptr;
    if (!clickable) continue;
    clickable->addListener([self, n] {
      if (GameManager* g = self.get()) g->CreateBricks(n);
    });
  }
}

// Exactly one of the two is meant to show; any stored value other than 1 counts as not rated.
void GameManager::showRatingReward() {
  const bool rated = runtime().settings().getInt("Rated") == 1;
  setOpen(Button34, rated);
  setOpen(ButtonGift, !rated);
}

// After the catalogue and colour 0, before the advert timer.
void GameManager::rebuildRequestedBuild() { LoadBricks(); }

void GameManager::requestRestartAdvert() {
  Settings& settings = runtime().settings();
  if (settings.getInt("restart") != 1) return;
  // Cleared before the advert is asked for, so one restart asks only once, even when there is no
  // advert manager.
  settings.setInt("restart", 0);
  if (AdsManager* a = ads()) {
    a->HideBannerAd();
    a->ShowInterstitialAd();
  }
}

// Replaces or deselects the current brick, then spawns the chosen kind at the base point of the
// camera's quadrant plus the kind's own offset.
void GameManager::CreateBricks(int myInt) {
  UndoStep step(object());
  // A number outside 1 to kKinds falls back to kind 1.
  const int kind = (myInt >= 1 && myInt <= kKinds) ? myInt : 1;
  createblock = part[std::size_t(kind)];
  noteSpawnedKind(object(), kind);
  const Vec3 offset = spawnOffset[std::size_t(kind)];
  stepextraX = offset.x;
  stepextraZ = offset.z;
  // Must run before the sign test below, because it refreshes rotationno from the camera. In
  // quadrant 3 an offset z of 2 then becomes -2.
  clear();
  if (rotationno == 3) stepextraZ = -stepextraZ;
  stepextraY = offset.y;
  // A throw skips the remaining steps and is only logged; the old brick has already been cleared
  // by then.
  try {
    if (noselectedobject()) spawnSelected();
    rotateobject();
    ClosePanelBricks();
    if (!groundpart) throw std::runtime_error("no ground tile template");
    // Centres the orbit target over the origin: with the ground template at height 1 it goes to 9.
    requireTarget().setPosition({0, groundpart->position().y + kTargetAboveGround, 0});
  } catch (const std::exception& e) {
    runtime().log().write(std::string("CreateBrickError: ") + e.what());
  }
}

void GameManager::spawnSelected() {
  // Resets startlocationz from the camera first, so that the mirroring below does not start from
  // an already mirrored value.
  SetStartLocation();
  // Quadrant 3 mirrors quadrant 1's base point about the plate's middle row.
  if (rotationno == 3) startlocationz = plate::kMirrorRowSum - startlocationz;
  if (!createblock) throw std::runtime_error("no template for the chosen kind");
  const Vec3 at{startlocationx + stepextraX, startlocationy + stepextraY,
                startlocationz + stepextraZ};
  lastSpawned = &runtime().instantiate(*createblock, at, Quat(1, 0, 0, 0));
  // The figure keeps its template's colours; other kinds take the current palette colour.
  if (createblock != part[kFigureKind]) paintObject();
}

Object& GameManager::requireTarget() const {
  Object* t = targetObject.get();
  if (!t) throw std::runtime_error("no orbit target");
  return *t;
}

// While movestarted is false, a selected brick that was the last one spawned is destroyed, so
// choosing two kinds in a row leaves only the second. Otherwise the selected brick stays in the
// build and just loses its tag.
void GameManager::clear() {
  Runtime& rt = runtime();
  if (!movestarted) {
    selectedobject = rt.findWithTag("selected");
    Object* s = selectedobject.get();
    if (s && s == lastSpawned.get()) {
      s->destroy();
      s->setTag("Untagged");  // destroy is deferred: keep later lookups from finding it
    }
  }
  selectedobject = rt.findWithTag("selected");
  if (Object* s = selectedobject.get()) s->setTag("Untagged");
  SetStartLocation();
  movestarted = false;
  rt.collectGarbage();
}

bool GameManager::noselectedobject() const { return runtime().findWithTag("selected") == nullptr; }

// Without a camera the previous quadrant and base point stay in force.
void GameManager::SetStartLocation() {
  Object* cam = mainCamera.get();
  if (!cam) return;
  const Quadrant q = quadrantOfYaw(cam->euler().y);
  rotationno = q.number;
  startlocationx = q.x;
  startlocationy = q.y;
  startlocationz = q.z;
}

}  // namespace tess
