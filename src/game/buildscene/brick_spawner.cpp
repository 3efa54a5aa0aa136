// The brick catalogue and spawning.
#include "game/buildscene/brick_spawner.h"

#include <stdexcept>

#include "engine/runtime.h"
#include "engine/tags.h"
#include "engine/ui.h"
#include "game/bricks/brick_kinds.h"
#include "game/bricks/move_stack.h"
#include "game/buildscene/desktop_controls.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/undo_history.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

namespace {

constexpr float kTargetAboveGround = 8;

struct Quadrant {
  std::int16_t number;
  Vec3 base;
};

// Bounds are exact: 45 and 315 belong to quadrant 1, 135 to 2, 225 to 3.
Quadrant quadrantOfYaw(float yaw) {
  // Expects a yaw from 0 to 360. This test joins both ends of the circle, so 350 and 10 both give
  // quadrant 1, while 300 passes every test and gives 4.
  if (yaw <= 45 || yaw >= 315) return {1, {-0.2f, 0, plate::kFirstRowZ}};
  if (yaw <= 135) return {2, {-12.436f, 0, 0.38307112f}};
  if (yaw <= 225) return {3, {-0.2f, 0, plate::kFirstRowZ}};
  return {4, {12.68f, 0, 0.38307112f}};
}

}  // namespace

void BrickSpawner::start() {
  // Must come before the plate is laid, which takes its z from here.
  base_ = {0, 0, plate::kFirstRowZ};
  if (gm_.groundpart) layGroundPlate(gm_.runtime(), *gm_.groundpart, base_.z);
  moveStarted_ = false;
  quadrant_ = 1;
}

void BrickSpawner::wireCatalogue() {
  // The listeners hold a checked reference, not a plain pointer, so a click after the GameManager
  // is gone does nothing.
  ComponentRef<GameManager> self(&gm_);
  for (int n = 1; n <= GameManager::kKinds; ++n) {
    Object* b = gm_.button[std::size_t(n)].get();
    Button* clickable = b ? b->get<Button>() : nullptr;
    if (!clickable) continue;
    clickable->addListener([self, n] {
      if (GameManager* g = self.get()) g->CreateBricks(n);
    });
  }
}

void BrickSpawner::restore(const Memory& m) {
  // Quadrant and base are not part of the memory: the next spawn takes them from the camera again.
  moveStarted_ = m.moveStarted;
  lastSpawned_ = m.lastSpawned;
}

void BrickSpawner::spawn(int myInt) {
  UndoStep step(gm_.object());
  // A number outside 1 to kKinds falls back to kind 1, which keeps the array lookups below in
  // range.
  const int kind = (myInt >= 1 && myInt <= GameManager::kKinds) ? myInt : 1;
  chosen_ = gm_.part[std::size_t(kind)];
  noteSpawnedKind(gm_.object(), kind);
  Vec3 offset = gm_.spawnOffset[std::size_t(kind)];
  clearUnmoved();
  // Has to follow clearUnmoved, which refreshes quadrant_. Together with the base mirrored in
  // spawnChosen this mirrors the whole position: with a row sum of 10, base 2 and offset 1, z 3
  // becomes (10 - 2) - 1 = 7.
  if (quadrant_ == 3) offset.z = -offset.z;
  // A throw skips the steps after it: with no template for the kind, the turn is not reset and the
  // panel is not closed by this call.
  try {
    if (!gm_.runtime().findWithTag(tags::kSelected)) spawnChosen(kind, offset);
    resetTurn();
    gm_.ClosePanelBricks();
    if (!gm_.groundpart) throw std::runtime_error("no ground tile template");
    requireTarget().setPosition({0, gm_.groundpart->position().y + kTargetAboveGround, 0});
  } catch (const std::exception& e) {
    gm_.runtime().log().write(std::string("CreateBrickError: ") + e.what());
  }
}

void BrickSpawner::spawnChosen(int kind, Vec3 offset) {
  // With a camera this puts the unmirrored base back, so the mirroring below is applied once per
  // spawn, not on top of an earlier one.
  takeStartPoint();
  // Quadrant 3 mirrors quadrant 1's base point about the plate's middle row.
  if (quadrant_ == 3) base_.z = plate::kMirrorRowSum - base_.z;
  if (!chosen_) throw std::runtime_error("no template for the chosen kind");
  lastSpawned_ = &gm_.runtime().instantiate(*chosen_, base_ + offset, Quat(1, 0, 0, 0));
  if (findBrickKind(kind)->colourPart != ColourPart::OwnTint) gm_.paintObject();
}

Object& BrickSpawner::requireTarget() const {
  Object* t = gm_.orbitTarget();
  if (!t) throw std::runtime_error("no orbit target");
  return *t;
}

// The last spawned brick goes while it is still selected and unmoved; any selection is
// given up, so the next spawn has none.
void BrickSpawner::clearUnmoved() {
  Runtime& rt = gm_.runtime();
  // A brick that has been moved, or is no longer the selected one, stays in the scene and at most
  // loses its tag.
  if (!moveStarted_) {
    Object* s = rt.findWithTag(tags::kSelected);
    if (s && s == lastSpawned_.get()) {
      s->destroy();
      s->setTag(tags::kUntagged);  // destroy is deferred: keep later lookups from finding it
    }
  }
  if (Object* s = rt.findWithTag(tags::kSelected)) s->setTag(tags::kUntagged);
  takeStartPoint();
  moveStarted_ = false;
  rt.collectGarbage();
}

void BrickSpawner::takeStartPoint() {
  Object* cam = gm_.orbitCamera();
  // Without a camera the previous quadrant and base stay in force.
  if (!cam) return;
  const Quadrant q = quadrantOfYaw(cam->euler().y);
  quadrant_ = q.number;
  base_ = q.base;
}

void BrickSpawner::resetTurn() {
  Object* manager = gm_.runtime().findWithTag(tags::kManager);
  MoveStack* mover = manager ? manager->get<MoveStack>() : nullptr;
  // Thrown after the brick was placed: spawn logs it and the brick remains.
  if (!mover) throw std::runtime_error("no MoveStack on the managerobject");
  mover->forgetTurn();
}

}  // namespace tess
