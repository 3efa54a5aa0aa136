// Math types shared by every layer: glm vectors and quaternions, colours, bounds,
// and the Euler convention of the scene (degrees, z then x then y about world axes).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tess {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Red, green, blue, alpha; normally 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  // Equality well below one step of an 8-bit channel.
  bool near(const Color& o, float eps = 1e-4f) const;
  static Color bytes(int r, int g, int b, int a) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
};

inline constexpr Color kMagenta{1, 0, 1, 1};

// Axis-aligned box in world space.
struct Aabb {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 size() const { return max - min; }
  Vec3 center() const { return (min + max) * 0.5f; }
  bool valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
  void expand(const Aabb& o);
  Aabb transformed(const Mat4& m) const;
};

// Quaternion from Euler degrees: z about z, then x about x, then y about y (world axes).
Quat eulerToQuat(Vec3 degrees);
// Euler degrees of a rotation, each in [0, 360); values within a hair of a whole degree snap
// to it so that a quarter turn reads 90, not 89.99999.
Vec3 quatToEuler(Quat q);
// Angle normalised to [0, 360).
float normalizeDegrees(float deg);
// Rotation by `degrees` about the world up axis (yaw grows clockwise seen from above).
Quat yawRotation(float degrees);
// HSV (each 0..1) to RGB with alpha 1.
Color hsvToRgb(float h, float s, float v);

}  // namespace tess
