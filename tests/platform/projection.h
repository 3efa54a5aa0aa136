// Where the engine says a world point appears, written out independently of the renderer.
#pragma once

#include <cmath>

#include "engine/render_view.h"

namespace tess::test {

inline Vec2 expectedNdc(const CameraView& c, Vec3 world, float aspect) {
  Vec3 local = glm::inverse(c.rotation) * (world - c.position);
  float t = std::tan(glm::radians(c.fovY) * 0.5f);
  return {local.x / (local.z * t * aspect), local.y / (local.z * t)};
}

inline Vec2 expectedPixel(const CameraView& c, Vec3 world, int width, int height) {
  Vec2 ndc = expectedNdc(c, world, float(width) / float(height));
  return {(ndc.x + 1) * 0.5f * float(width), (1 - ndc.y) * 0.5f * float(height)};
}

}  // namespace tess::test
