/*
 * Checks the matrices from cameraMatrices against expectedNdc, which works out the same screen
 * position straight from the camera's pose and field of view. One test compares the two over
 * several poses and points; the other needs no reference and pins the signs: right, up, and nearer
 * being shallower.
 */
#include <gtest/gtest.h>

#include "platform/camera_matrices.h"
#include "platform/projection.h"

namespace tess::test {
namespace {

CameraView camera(Vec3 position, Quat rotation) {
  CameraView c;
  c.position = position;
  c.rotation = rotation;
  return c;
}

// The divide by w needs a point off the camera's own plane; the tests use only points ahead of it.
Vec3 glNdc(const ViewProjection& vp, Vec3 world) {
  Vec4 clip = vp.projection * vp.view * Vec4(world, 1);
  return Vec3(clip) / clip.w;
}

TEST(CameraMatrices, MatchTheEngineProjection) {
  const Quat pitchDown = glm::angleAxis(glm::radians(30.f), Vec3(1, 0, 0));
  const CameraView cameras[] = {
      camera({0, 0, 0}, yawRotation(0)),
      camera({3, 2, -1}, yawRotation(90)),
      camera({-4, 6, -9}, yawRotation(200) * pitchDown),
      camera({1, 1, 1}, eulerToQuat({10, 45, 20})),
  };
  const Vec3 localPoints[] = {{0, 0, 5}, {2, 1, 10}, {-3, 0.5f, 7}, {0.4f, -2, 20}};
  const float aspect = 16.f / 9.f;
  for (const CameraView& c : cameras) {
    ViewProjection vp = cameraMatrices(c, aspect);
    for (Vec3 local : localPoints) {
      // Reverses the first step of expectedNdc, so local z, here 5 to 20, stays the depth ahead
      // whatever the pose.
      Vec3 world = c.position + c.rotation * local;
      Vec3 ndc = glNdc(vp, world);
      Vec2 expected = expectedNdc(c, world, aspect);
      EXPECT_NEAR(ndc.x, expected.x, 1e-4f)
          << "local " << local.x << "," << local.y << "," << local.z;
      EXPECT_NEAR(ndc.y, expected.y, 1e-4f);
      EXPECT_GT(ndc.z, -1.f);  // in front of the camera and inside the depth range
      EXPECT_LT(ndc.z, 1.f);
    }
  }
}

TEST(CameraMatrices, RightOfAYawZeroCameraIsRightOnScreenAndNearerIsShallower) {
  ViewProjection vp = cameraMatrices(camera({0, 0, 0}, yawRotation(0)), 1.f);
  EXPECT_GT(glNdc(vp, {2, 0, 10}).x, 0.f);
  EXPECT_GT(glNdc(vp, {0, 2, 10}).y, 0.f);
  EXPECT_LT(glNdc(vp, {0, 0, 5}).z, glNdc(vp, {0, 0, 50}).z);
}

}  // namespace
}  // namespace tess::test
