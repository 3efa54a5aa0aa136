// CameraDrag: in camera view the player looks around by dragging. It sits on the camera rig
// ("CameraSetup") and turns it about the vertical while a pointer that went down on `area`
// moves; leaving camera view resets the rig (GameManager.cameramode).
//
// `area` is a full-screen UI panel shown only in camera view, shielded so that each of its
// points meets two UI elements: the press that starts a drag is never a tap on a brick or the
// ground. Camera view is on while the build controls' canvas (`buildView`) is hidden.
#pragma once

#include "engine/object.h"

namespace tess {

struct CameraDragFields {
  Handle buildView;
  Handle area;
  float degreesPerPixel = 0.3f;
};

class CameraDrag : public EditorComponent<CameraDrag, CameraDragFields> {
 public:
  static constexpr std::string_view kTypeName = "CameraDrag";

  void onUpdate() override;

 private:
  bool startsOnArea(Vec2 screen) const;
  void turnTo(Vec2 screen);

  int pointer_ = -1;  // the pointer dragging, or -1
  Vec2 last_{0};
};

}  // namespace tess
