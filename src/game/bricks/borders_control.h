// BordersControl: a fence of the build area. A body that starts touching it is pushed
// half a unit back inward, along the axis its object's name gives.
#pragma once

#include <string_view>

#include "engine/object.h"

namespace tess {

struct BordersControlFields {
  float movesteplenght = 0.5f;  // how far a body that touches the fence is pushed back
};

class BordersControl : public EditorComponent<BordersControl, BordersControlFields> {
 public:
  static constexpr std::string_view kTypeName = "BordersControl";
  void onContactStart(const Contact& contact) override;

  // The unit world axis, with its sign, along which a fence of this name pushes (inward).
  static Vec3 inwardOf(std::string_view fenceName);
};

}  // namespace tess
