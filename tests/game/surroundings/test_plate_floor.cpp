// Whatever overlaps a brick, it never ends below the plate's surface: not when a piece is
// moved into a tall brick and lifted inside it, not when a new brick spawns into a pile.
#include <string>

#include "brick_scene.h"
#include "engine/runtime.h"

namespace tess {
namespace {

constexpr float kRestDepth = 0.03f;  // how far a resting brick sinks into what holds it

class PlateFloor : public BrickScene {
 protected:
  void clearBricks() {
    for (Object* b : bricks()) b->destroy();
    frames(1);
  }
  void forward(int steps) {
    for (int i = 0; i < steps; ++i) {
      mover().MoveForward();
      frames(2);
    }
  }
  // The lowest brick bottom in the scene, and which brick it is.
  std::pair<float, std::string> lowest() {
    std::pair<float, std::string> low{1e9f, ""};
    for (Object* b : bricks()) {
      const float bottom = b->get<Renderer>()->bounds().min.y;
      if (bottom < low.first) low = {bottom, b->name()};
    }
    return low;
  }
  void expectAllOnOrAbovePlate(const std::string& what) {
    auto [bottom, name] = lowest();
    EXPECT_GE(bottom, -kRestDepth) << what << ": " << name;
  }
};

// Each kind stepped sideways into each tall kind, which is either frozen already or still
// falling free just after it was deselected.
TEST_F(PlateFloor, EveryKindMovedIntoEveryTallKindStaysOnThePlate) {
  for (int tall : {33, 35, 36})
    for (bool frozen : {true, false})
      for (int kind = 1; kind <= GameManager::kKinds; ++kind) {
        const std::string what = "kind " + std::to_string(kind) + " into " + std::to_string(tall) +
                                 (frozen ? " (frozen)" : " (unfrozen)");
        clearBricks();
        spawn(tall);
        forward(3);
        spawn(kind);
        if (frozen) advance(2.5f);
        forward(3);
        advance(3);
        expectAllOnOrAbovePlate(what);
      }
}

// A new brick comes to stand at the spawn point, whatever stands there already: a pile of
// two (the second lifted onto the first) that has not frozen yet, or one that has.
TEST_F(PlateFloor, ASpawnIntoAStandingPileLeavesEveryBrickOnThePlate) {
  const int piles[] = {kindNamed("Slope 2x3"), kindNamed("Slope 2x2"), kindNamed("Window")};
  for (int pile : piles)
    for (bool frozen : {false, true})
      for (int kind = 1; kind <= GameManager::kKinds; ++kind) {
        const std::string what = "kind " + std::to_string(kind) + " into a pile of " +
                                 std::to_string(pile) + (frozen ? " (frozen)" : " (unfrozen)");
        clearBricks();
        for (int i = 0; i < 2; ++i) {
          spawn(pile);
          forward(1);
          mover().MoveBack();  // moved, so the next spawn keeps it where it was spawned
          frames(2);
        }
        if (frozen) advance(2.5f);
        spawn(kind);
        advance(2.5f);
        expectAllOnOrAbovePlate(what);
      }
}

}  // namespace
}  // namespace tess
