// Helpers shared by the brick-handling tests: bricks placed by hand in the real build scene.
#pragma once

#include <string>

#include "engine/material.h"
#include "engine/operations.h"
#include "engine/physics.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/move_stack.h"
#include "game/build_fixture.h"
#include "game/buildscene/game_manager.h"

namespace tess {

class BrickScene : public BuildScene {
 protected:
  // A brick of the kind whose template name contains `marker`, spawned and left selected.
  Object& selectedBrick(const std::string& marker) {
    const int kind = kindNamed(marker);
    EXPECT_NE(kind, 0) << marker;
    Object* b = spawn(kind);
    EXPECT_NE(b, nullptr) << marker;
    gm().markMoveStarted();  // the next spawn keeps it
    return *b;
  }

  // A placed (untagged, frozen) brick standing at `at`, renamed with `suffix` after its
  // template name so that automation commands can find it by name.
  Object& placedBrick(const std::string& marker, Vec3 at, const std::string& suffix) {
    Object& b = selectedBrick(marker);
    b.setTag("Untagged");
    b.get<Body>()->setKinematic(true);
    b.setPosition(at);
    b.setName(templateNameOf(b.name()) + suffix);
    frames(2);  // a physics step takes the new pose, so ray picks find it there
    return b;
  }

  // Runs a MoveStack operation at once, between frames, by the name a button binds
  // (`call` would run it inside the next frame, after that frame's physics step).
  bool operationNow(const std::string& op) {
    const Operations::Fn* fn = Operations::global().find("MoveStack", op);
    return fn && (*fn)(mover(), "");
  }

  static float heightOf(const Object& o) { return o.get<Renderer>()->bounds().size().y; }
  static Color colorOf(const Object& o) { return o.get<Renderer>()->color(); }

  // Where a freshly spawned brick stands with the camera at yaw 0: clear of the UI.
  static constexpr Vec3 kOpenGround{0.125f, 0, -8};
};

// Quaternions equal up to sign and rounding.
inline bool sameRotation(Quat a, Quat b, float eps = 1e-5f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.f) < eps;
}

}  // namespace tess
