// What the view leaves out before vertex work: only boxes wholly beyond one side of the view,
// whatever their placement; no GL needed.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera_matrices.h"
#include "platform/projection.h"
#include "platform/view_frustum.h"

namespace tess::test {
namespace {

TEST(ViewFrustum, LeavesOutOnlyBoxesWhollyOutsideTheView) {
  CameraView camera;  // at the origin, yaw 0: looks along +z
  camera.position = {0, 0, 0};
  camera.rotation = yawRotation(0);
  camera.fovY = 60;
  camera.nearPlane = 0.3f;
  camera.farPlane = 100;
  const ViewProjection vp = cameraMatrices(camera, 16.f / 9.f);
  const ViewFrustum view(vp.projection * vp.view);
  const Aabb unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  // At depth 10 the view reaches about 5.8 up and 10.3 to each side.
  struct Case {
    const char* name;
    Mat4 model;
    bool reaches;
  };
  const Mat4 one(1);
  const Case cases[] = {
      {"straight ahead", glm::translate(one, {0, 0, 10}), true},
      {"behind the eye", glm::translate(one, {0, 0, -10}), false},
      {"beyond the right edge", glm::translate(one, {12, 0, 10}), false},
      {"beyond the top edge", glm::translate(one, {0, 7, 10}), false},
      {"astride the left edge", glm::translate(one, {-10.4f, 0, 10}), true},
      {"beyond the far plane", glm::translate(one, {0, 0, 101}), false},
      {"astride the near plane", glm::translate(one, {0, 0, 0.4f}), true},
      // No corner inside: a long rod across the whole view in front of the eye.
      {"rod across the view", glm::scale(glm::translate(one, {0, 0, 10}), {60, 0.2f, 0.2f}), true},
      {"rod across, but behind", glm::scale(glm::translate(one, {0, 0, -10}), {60, 0.2f, 0.2f}),
       false},
      // Turned a quarter about y, its long side points into the view from beyond the right edge.
      {"turned rod reaching in",
       glm::scale(glm::rotate(glm::translate(one, {13, 0, 10}), glm::radians(90.f), {0, 1, 0}),
                  {1, 1, 30}),
       true},
      {"turned, wholly right", glm::rotate(glm::translate(one, {14, 0, 10}), 1.f, {0, 1, 0}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view.reaches(unit, c.model), c.reaches);
  }
}

TEST(ViewFrustum, PlacedBoundsHoldEveryCorner) {
  const Aabb local{{-1, 0, -0.5f}, {2, 1, 0.5f}};
  const Mat4 placements[] = {
      glm::translate(Mat4(1), {3, 4, 5}),
      glm::rotate(glm::translate(Mat4(1), {-2, 0, 7}), glm::radians(30.f), {0, 1, 0}),
      glm::scale(glm::rotate(Mat4(1), glm::radians(200.f), {1, 1, 0}), {2, 0.5f, 3}),
  };
  for (const Mat4& m : placements) {
    const Aabb world = placedBounds(local, m);
    Vec3 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 p((corner & 1) ? local.max.x : local.min.x,
                   (corner & 2) ? local.max.y : local.min.y,
                   (corner & 4) ? local.max.z : local.min.z);
      const Vec3 w = Vec3(m * Vec4(p, 1));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    // Tight: exactly the corners' bounds.
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(world.min[a], lo[a], 1e-4f);
      EXPECT_NEAR(world.max[a], hi[a], 1e-4f);
    }
  }
}

}  // namespace
}  // namespace tess::test
