// BrickSpawner: the catalogue's buttons and spawning. It owns the spawn base point, the
// quadrant it was taken in, and the bookkeeping that lets a later spawn replace the last
// spawned brick while it is still the selected, unmoved one.
#pragma once

#include <cstdint>

#include "engine/object.h"

namespace tess {

class GameManager;

class BrickSpawner {
 public:
  explicit BrickSpawner(GameManager& gm) : gm_(gm) {}

  // What a spawn remembers between operations; the undo history takes and restores it.
  struct Memory {
    bool moveStarted = false;
    Handle lastSpawned;
  };

  void start();           // lays the plate and takes the first spawn point
  void wireCatalogue();   // each catalogue button spawns its kind
  void spawn(int kind);   // CreateBricks
  void takeStartPoint();  // SetStartLocation
  void markMoveStarted() { moveStarted_ = true; }

  bool moveStarted() const { return moveStarted_; }
  std::int16_t quadrant() const { return quadrant_; }
  Vec3 base() const { return base_; }
  const Object* lastChosenTemplate() const { return chosen_; }
  Memory memory() const { return {moveStarted_, lastSpawned_}; }
  void restore(const Memory& m);

 private:
  void clearUnmoved();
  void spawnChosen(int kind, Vec3 offset);
  void resetTurn();
  Object& requireTarget() const;

  GameManager& gm_;
  Vec3 base_{0};
  std::int16_t quadrant_ = 1;
  const Object* chosen_ = nullptr;
  bool moveStarted_ = false;
  Handle lastSpawned_;
};

}  // namespace tess
