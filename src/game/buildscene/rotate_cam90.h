// RotateCam90: orbits the object it sits on about an editor-set centre in quarter turns,
// driven by the keyboard's arrow keys: one 1.5-degree step per frame while a turn is queued.
#pragma once

#include "engine/object.h"

namespace tess {

struct RotateCam90Fields {
  Handle targetObject;  // the orbit centre
  // When set, the keys orbit only while this object shows (the camera view): in the build
  // view the same arrow keys step the selected brick.
  Handle onlyWhileShown;
};

class RotateCam90 : public EditorComponent<RotateCam90, RotateCam90Fields> {
 public:
  static constexpr std::string_view kTypeName = "RotateCam90";
  static constexpr float rotationAmount = 1.5f;

  float targetAngle = 0;  // degrees of the queued turn not yet carried out

  void onUpdate() override;

 protected:
  void Rotate();
};

}  // namespace tess
