// Rigid bodies on scene objects. A Body mirrors its object into the runtime's physics
// world: code that moves the object teleports the body before the next step; physics moves
// dynamic bodies and writes their pose back. Contact starts reach every component of both
// objects after the step.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/physics_world.h"

namespace tess {

namespace detail {
class BodySync;
}

// Colliders never change once made: every copy of a body shares its template's list.
using BoxList = std::shared_ptr<const std::vector<BoxShape>>;

struct BodyFields {
  BoxList boxes;  // colliders, in object space; none (or empty): the mesh's bounds
  float mass = 1;
  // Set before the body enters the world (at the next step); after that, setKinematic.
  BodyMotion motion = BodyMotion::Dynamic;
  bool freezeRotation = false;    // stays upright whatever hits it
  bool freezeHorizontal = false;  // physics only drops it; sideways it moves by code alone
  bool pickable = true;           // false: pointer presses pass through (fences)
  bool solidFloor = false;        // static: nothing physics moves ends sunk into it (the plate)
};

class Body final : public EditorComponent<Body, BodyFields> {
 public:
  static constexpr std::string_view kTypeName = "Body";
  Body() = default;
  explicit Body(std::vector<BoxShape> colliders, float bodyMass = 1, bool isKinematic = false) {
    boxes = std::make_shared<const std::vector<BoxShape>>(std::move(colliders));
    mass = bodyMass;
    motion = isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
  }

  bool kinematic() const { return motion == BodyMotion::Kinematic; }
  // Switches between kinematic and dynamic; a static body stays static.
  void setKinematic(bool k);
  Aabb bounds() const;
  BodyId id() const { return id_; }

  void onCreate() override;
  void onDestroy() override;

 private:
  friend class detail::BodySync;
  BodyId id_ = kNoBody;
  std::uint64_t syncedVersion_ = 0;
};

}  // namespace tess
