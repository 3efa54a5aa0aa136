// FenceHold: makes a fence of the build area solid. The fence's own push (BordersControl)
// acts once per start of contact, so a brick stepped into it again and again creeps deeper
// and, still touching, would walk through. This component puts any body that is still
// inside the fence after its push back in front of the fence's inner face. The fence must be
// thicker than a burst of steps between two physics steps can carry a brick, so that every
// such brick starts touching it.
//
// Some bodies no fence sees: a frozen one meets no contacts when code moves or turns it, and
// a brick's colliders stand a little inside what it draws. keepClear holds such a body back
// at the moments it needs it (when it freezes, while code turns it frozen).
#pragma once

#include <vector>

#include "engine/object.h"

namespace tess {

struct FenceHoldFields {
  float clearance = 0.02f;  // left between a held-back body and the fence's inner face
};

class FenceHold : public EditorComponent<FenceHold, FenceHoldFields> {
 public:
  static constexpr std::string_view kTypeName = "FenceHold";

  // Moves `body` inward until what it draws stands clear of every fence of the scene.
  static void keepClear(Runtime& rt, Object& body);

  void onContactStart(const Contact& contact) override;
  void onFixedUpdate() override;  // before the physics step: the push of the last one is done

 private:
  // How far `body` must move inward to stand clear of the inner face: 0 unless it is inside.
  float overshoot(const Object& body) const;
  void holdBack(Object& body, float by) const;

  std::vector<Handle> touching_;  // bodies that started touching and may still be inside
};

}  // namespace tess
