// BordersControl: a fence of the build area. A body that starts touching it is pushed
// half a unit back inward, along the axis its object's name gives.
#pragma once

#include <string_view>

#include "engine/object.h"

namespace tess {

class BordersControl : public Component {
 public:
  TESS_COMPONENT(BordersControl)
  std::unique_ptr<Component> clone() const override;
  float movesteplenght = 0.5f;
  void onContactStart(const Contact& contact) override;

  // The unit world axis, with its sign, along which a fence of this name pushes (inward).
  static Vec3 inwardOf(std::string_view fenceName);
};

}  // namespace tess
