/*
 * Inverts the camera's world pose and then mirrors z, so a point 5 units ahead along local +z
 * reaches eye space at z = -5, where glm::perspective expects it.
 */
#include "platform/camera_matrices.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tess {

ViewProjection cameraMatrices(const CameraView& camera, float aspect) {
  Mat4 cameraToWorld = glm::translate(Mat4(1), camera.position) * glm::mat4_cast(camera.rotation);
  Mat4 mirrorZ = glm::scale(Mat4(1), Vec3(1, 1, -1));
  ViewProjection vp;
  vp.view = mirrorZ * glm::inverse(cameraToWorld);
  vp.projection = glm::perspective(glm::radians(verticalFov(camera, aspect)), aspect,
                                   camera.nearPlane, camera.farPlane);
  return vp;
}

}  // namespace tess
