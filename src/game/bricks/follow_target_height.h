// Keeps the camera rig at the height of the orbit centre, smoothly, so that a build that
// grows upward stays in view.
#pragma once

#include "engine/object.h"

namespace tess {

class FollowTargetHeight : public Component {
 public:
  TESS_COMPONENT(FollowTargetHeight)
  std::unique_ptr<Component> clone() const override;
  Handle target;            // editor value: the orbit centre
  float baseHeight = 8;     // the target height at which the rig stands at y = 0
  float speed = 3;          // 1/s: how fast the rig closes the gap
  void onUpdate() override;
};

}  // namespace tess
