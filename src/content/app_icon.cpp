/*
 * Draws the icon in software at four times the requested size in each direction, then averages
 * each block of samples down to one pixel, which smooths the edges. The tile goes down first and
 * the brick mesh is rasterised over it, both into one shared canvas of colour, coverage and depth.
 * The mesh is turned, fitted to the canvas and filled triangle by triangle without perspective,
 * and the depth values settle which face shows.
 */
#include "content/app_icon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/brick_catalogue.h"
#include "content/brick_meshes.h"

namespace tess::content {

namespace {

constexpr int kBrickKind = 9;  // the 2x4 brick
constexpr int kSupersample = 4;
constexpr Vec3 kBrickColour{0.98f, 0.62f, 0.16f};
constexpr Vec3 kTileTop{0.55f, 0.76f, 0.97f}, kTileBottom{0.33f, 0.55f, 0.88f};
constexpr float kYaw = 0.62f, kPitch = -0.5f;  // radians: a turn to the side, a look from above

// Square, row-major sample buffers, n samples a side. Depth starts at infinity and the tile leaves
// it so, which lets the brick cover the tile wherever they overlap.
struct Canvas {
  int n;
  std::vector<Vec3> colour;
  std::vector<float> alpha, depth;
  explicit Canvas(int n)
      : n(n),
        colour(std::size_t(n * n), Vec3(0)),
        alpha(std::size_t(n * n), 0),
        depth(std::size_t(n * n), std::numeric_limits<float>::infinity()) {}
};

// A rounded square with a vertical gradient behind the brick.
void drawTile(Canvas& c) {
  const float r = 0.2f * float(c.n), inset = 0.04f * float(c.n);
  const float lo = inset, hi = float(c.n) - inset;
  for (int y = 0; y < c.n; ++y)
    for (int x = 0; x < c.n; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Distance past the corner circles' centres, zero along the straight stretches, so the
      // radius test only trims corners. With n = 256, r is 51.2 and lo 10.24: a sample at px =
      // 20.5 has dx = 40.94.
      float dx = std::max({lo + r - px, 0.f, px - (hi - r)});
      float dy = std::max({lo + r - py, 0.f, py - (hi - r)});
      if (px < lo || px > hi || py < lo || py > hi || dx * dx + dy * dy > r * r) continue;
      float t = (py - lo) / (hi - lo);
      std::size_t i = std::size_t(y * c.n + x);
      c.colour[i] = kTileTop + (kTileBottom - kTileTop) * t;
      c.alpha[i] = 1;
    }
}

// Yaw about y first, then pitch about x. Smaller z is nearer the viewer afterwards.
Vec3 view(Vec3 p) {
  float cy = std::cos(kYaw), sy = std::sin(kYaw), cp = std::cos(kPitch), sp = std::sin(kPitch);
  Vec3 a{p.x * cy + p.z * sy, p.y, -p.x * sy + p.z * cy};
  return {a.x, a.y * cp - a.z * sp, a.y * sp + a.z * cp};
}

void drawMesh(Canvas& c, const MeshData& mesh) {
  std::vector<Vec3> pos(mesh.positions.size());
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (std::size_t i = 0; i < pos.size(); ++i) {
    pos[i] = view(mesh.positions[i]);
    lo = glm::min(lo, pos[i]);
    hi = glm::max(hi, pos[i]);
  }
  // Fit the brick into the middle of the tile; screen y grows downward.
  float scale = 0.74f * float(c.n) / std::max(hi.x - lo.x, hi.y - lo.y);
  Vec3 mid = (lo + hi) * 0.5f;
  for (Vec3& p : pos)
    p = {float(c.n) / 2 + (p.x - mid.x) * scale, float(c.n) / 2 - (p.y - mid.y) * scale, p.z};
  const Vec3 light = glm::normalize(Vec3(-0.45f, 0.85f, -0.55f));
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3 &a = pos[mesh.indices[t]], &b = pos[mesh.indices[t + 1]],
               &d = pos[mesh.indices[t + 2]];
    // Faces are flat-shaded, so the first corner's normal serves the whole triangle. It takes the
    // same rotation as the positions because the light is given in view space.
    Vec3 normal = glm::normalize(view(mesh.normals[mesh.indices[t]]));
    float shade = 0.42f + 0.58f * std::max(0.f, glm::dot(normal, light));
    Vec3 colour = kBrickColour * shade;
    // Twice the signed area. Dividing the weights by it makes them positive inside for either
    // winding, so back faces are drawn too and depth hides them.
    float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    if (std::fabs(area) < 1e-9f) continue;
    int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, d.x}))));
    int x1 = std::min(c.n - 1, int(std::ceil(std::max({a.x, b.x, d.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, d.y}))));
    int y1 = std::min(c.n - 1, int(std::ceil(std::max({a.y, b.y, d.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = float(x) + 0.5f, py = float(y) + 0.5f;
        float w0 = ((b.x - px) * (d.y - py) - (b.y - py) * (d.x - px)) / area;
        float w1 = ((d.x - px) * (a.y - py) - (d.y - py) * (a.x - px)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = w0 * a.z + w1 * b.z + w2 * d.z;
        std::size_t i = std::size_t(y * c.n + x);
        if (z >= c.depth[i]) continue;
        c.depth[i] = z;
        c.colour[i] = colour;
        c.alpha[i] = 1;
      }
  }
}

}  // namespace

IconImage renderAppIcon(int size) {
  IconImage out;
  if (size <= 0) return out;
  Canvas big(size * kSupersample);
  drawTile(big);
  drawMesh(big, brickMesh(*findBrickKind(kBrickKind)));
  out.size = size;
  out.rgba.resize(std::size_t(size * size * 4));
  const float samples = float(kSupersample * kSupersample);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec3 sum(0);
      float a = 0;
      for (int sy = 0; sy < kSupersample; ++sy)
        for (int sx = 0; sx < kSupersample; ++sx) {
          std::size_t i = std::size_t((y * kSupersample + sy) * big.n + x * kSupersample + sx);
          // Weighting by coverage keeps the black of empty samples out of edge colours. With 4 of
          // 16 samples covered, colour averages those 4 and alpha becomes 64.
          sum += big.colour[i] * big.alpha[i];
          a += big.alpha[i];
        }
      std::uint8_t* px = &out.rgba[std::size_t((y * size + x) * 4)];
      Vec3 c = a > 0 ? sum / a : Vec3(0);  // straight alpha: colour of the covered part
      for (int k = 0; k < 3; ++k)
        px[k] = std::uint8_t(std::lround(std::clamp(c[k], 0.f, 1.f) * 255));
      px[3] = std::uint8_t(std::lround(a / samples * 255));
    }
  return out;
}

}  // namespace tess::content
