// Keeps the camera rig at the height of the orbit centre, smoothly, so that a build that
// grows upward stays in view.
#pragma once

#include "engine/object.h"

namespace tess {

struct FollowTargetHeightFields {
  Handle target;         // the orbit centre
  float baseHeight = 8;  // the target height at which the rig stands at y = 0
  float speed = 3;       // 1/s: how fast the rig closes the gap
};

class FollowTargetHeight : public EditorComponent<FollowTargetHeight, FollowTargetHeightFields> {
 public:
  static constexpr std::string_view kTypeName = "FollowTargetHeight";
  void onUpdate() override;
};

}  // namespace tess
