// The camera: placement comes from its object; projection here. Screen coordinates are
// pixels of the runtime's screen, origin top-left. The camera looks along its local +z.
#pragma once

#include "engine/component.h"
#include "engine/render_view.h"

namespace tess {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit
};

struct CameraFields {
  float fovY = 60;  // degrees
  float nearPlane = 0.3f;
  float farPlane = 1000;
  float keepWidthBelowAspect = 0;  // see CameraView
};

class Camera final : public EditorComponent<Camera, CameraFields> {
 public:
  static constexpr std::string_view kTypeName = "Camera";

  Ray screenRay(Vec2 screen) const;
  // Screen position of a world point; z of the result is the depth along the view (negative
  // behind the camera).
  Vec3 worldToScreen(Vec3 world) const;
  CameraView view() const;
};

}  // namespace tess
