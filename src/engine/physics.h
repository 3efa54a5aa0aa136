// Rigid bodies on scene objects. A Body mirrors its object into the runtime's physics
// world: code that moves the object teleports the body before the next step; physics moves
// dynamic bodies and writes their pose back. Contact starts reach every component of both
// objects after the step.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/physics_world.h"

namespace tess {

class Body : public Component {
 public:
  TESS_COMPONENT(Body)
  Body() = default;
  explicit Body(std::vector<BoxShape> boxes, float mass = 1, bool kinematic = false)
      : boxes(std::move(boxes)), mass(mass), kinematic_(kinematic) {}
  std::unique_ptr<Component> clone() const override;

  std::vector<BoxShape> boxes;  // colliders, in object space
  float mass = 1;
  bool isStatic = false;  // ground, borders: never move
  bool freezeRotation = false;    // stays upright whatever hits it
  bool freezeHorizontal = false;  // physics only drops it; sideways it moves by code alone
  bool pickable = true;           // false: pointer presses pass through (fences)
  bool solidFloor = false;        // static: nothing physics moves ends sunk into it (the plate)

  bool kinematic() const { return kinematic_; }
  void setKinematic(bool k);
  Aabb bounds() const;
  BodyId id() const { return id_; }

  void onCreate() override;
  void onDestroy() override;

 private:
  friend class Runtime;
  bool kinematic_ = false;
  BodyId id_ = kNoBody;
  std::uint64_t syncedVersion_ = 0;
};

}  // namespace tess
