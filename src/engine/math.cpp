/*
 * Compares colours, grows and transforms boxes, and converts between Euler degrees, quaternions,
 * HSV and RGB, keeping no state. eulerToQuat and quatToEuler share one axis order, so a change to
 * it must be made in both.
 */
#include "engine/math.h"

#include <cmath>

namespace tess {

bool Color::near(const Color& o, float eps) const {
  return std::fabs(r - o.r) <= eps && std::fabs(g - o.g) <= eps && std::fabs(b - o.b) <= eps &&
         std::fabs(a - o.a) <= eps;
}

void Aabb::expand(const Aabb& o) {
  min = glm::min(min, o.min);
  max = glm::max(max, o.max);
}

// Boxes the eight moved corners; the bits of i pick max or min per axis, so 5 means max x, min y,
// max z. A turned box therefore comes out larger than its contents.
Aabb Aabb::transformed(const Mat4& m) const {
  Aabb out{Vec3(INFINITY), Vec3(-INFINITY)};
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    Vec3 p = Vec3(m * Vec4(corner, 1));
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

float normalizeDegrees(float deg) {
  float d = std::fmod(deg, 360.f);
  if (d < 0) d += 360.f;
  // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added.
  if (d >= 360.f) d -= 360.f;
  return d;
}

Quat yawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

Quat eulerToQuat(Vec3 deg) {
  Quat qx = glm::angleAxis(glm::radians(deg.x), Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(glm::radians(deg.y), Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(glm::radians(deg.z), Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

namespace {
float snapDegrees(float d) {
  float n = normalizeDegrees(d);
  float whole = std::round(n);
  if (std::fabs(n - whole) < 1e-3f) n = whole;
  // 359.9999 snaps to 360 above and must read 0.
  return (n >= 360.f || n == 0.f) ? 0.f : n;  // never -0
}
}  // namespace

Vec3 quatToEuler(Quat q) {
  // R = Ry(y) * Rx(x) * Rz(z); glm matrices are column-major: m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the entry past 1, where asin gives NaN.
  float sx = glm::clamp(-R(1, 2), -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // With x near 90 or 270 degrees, y and z turn about the same axis, so y takes the whole turn.
    z = 0;
    y = std::atan2(-R(2, 0), R(0, 0));
  }
  return {snapDegrees(glm::degrees(x)), snapDegrees(glm::degrees(y)), snapDegrees(glm::degrees(z))};
}

Color hsvToRgb(float h, float s, float v) {
  h = glm::clamp(h, 0.f, 1.f) * 6.f;
  // Hue 1 scales to 6 and wraps to sector 0, red like hue 0.
  int i = int(std::floor(h)) % 6;
  float f = h - std::floor(h);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

}  // namespace tess
