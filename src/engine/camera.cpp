#include "engine/camera.h"

#include <cmath>

#include "engine/object.h"
#include "engine/runtime.h"

namespace tess {

float verticalFov(const CameraView& camera, float aspect) {
  if (camera.keepWidthBelowAspect <= 0 || !(aspect > 0) || aspect >= camera.keepWidthBelowAspect)
    return camera.fovY;
  const float t = std::tan(glm::radians(camera.fovY) * 0.5f) * camera.keepWidthBelowAspect / aspect;
  return glm::degrees(2.f * std::atan(t));
}

Ray Camera::screenRay(Vec2 s) const {
  const Runtime& rt = object().runtime();
  float w = float(rt.screenWidth()), h = float(rt.screenHeight());
  float t = std::tan(glm::radians(verticalFov(view(), w / h)) * 0.5f);
  float ndcX = s.x / w * 2.f - 1.f;
  float ndcY = 1.f - s.y / h * 2.f;
  Vec3 local{ndcX * t * (w / h), ndcY * t, 1.f};
  Quat q = object().rotation();
  return {object().position(), glm::normalize(q * local)};
}

Vec3 Camera::worldToScreen(Vec3 p) const {
  const Runtime& rt = object().runtime();
  float w = float(rt.screenWidth()), h = float(rt.screenHeight());
  Vec3 local = glm::inverse(object().rotation()) * (p - object().position());
  float t = std::tan(glm::radians(verticalFov(view(), w / h)) * 0.5f);
  if (std::fabs(local.z) < 1e-6f) local.z = 1e-6f;
  float ndcX = local.x / (local.z * t * (w / h));
  float ndcY = local.y / (local.z * t);
  return {(ndcX + 1.f) * 0.5f * w, (1.f - ndcY) * 0.5f * h, local.z};
}

CameraView Camera::view() const {
  return {object().position(), object().rotation(), fovY, nearPlane, farPlane,
          keepWidthBelowAspect};
}

}  // namespace tess
