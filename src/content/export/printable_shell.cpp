#include "content/export/printable_shell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>

#include "content/brick_meshes.h"

namespace tess::content {

namespace {

constexpr float kWeld = 1e-4f;  // vertices closer than this are one vertex
constexpr int kRoundSidesPrinted = 64;

// A planar face, wound counter-clockwise around its outward normal. A face with a hole is
// a ring around one attachment (a stud, a knob), triangulated as a band.
struct Face {
  std::vector<Vec3> ring;
  Vec3 normal{0};
  std::vector<Vec3> hole;  // counter-clockwise too; empty for a plain face
  Vec3 centre{0};          // the hole's centre
};

Vec3 newell(const std::vector<Vec3>& ring) {
  Vec3 n{0};
  for (std::size_t i = 0; i < ring.size(); ++i)
    n += glm::cross(ring[i], ring[(i + 1) % ring.size()]);
  return n;
}

Face facing(std::vector<Vec3> ring, Vec3 normal) {
  if (glm::dot(newell(ring), normal) < 0) std::reverse(ring.begin(), ring.end());
  return {.ring = std::move(ring), .normal = normal};
}

// A prism of a profile: convex pieces in (u, v) that tile it, swept along w from w0 to w1.
// `place` maps (u, v, w) to the brick's space and must keep lengths.
struct Sweep {
  std::vector<std::vector<Vec2>> pieces;
  float w0, w1;
  std::function<Vec3(float u, float v, float w)> place;
};

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Splits every piece's edges at the corners of the other pieces that lie on them.
std::vector<std::vector<Vec2>> splitAtCorners(const std::vector<std::vector<Vec2>>& pieces) {
  std::vector<Vec2> corners;
  for (const auto& p : pieces) corners.insert(corners.end(), p.begin(), p.end());
  std::vector<std::vector<Vec2>> out;
  for (auto piece : pieces) {
    if (cross2(piece[1] - piece[0], piece[2] - piece[0]) < 0)
      std::reverse(piece.begin(), piece.end());
    std::vector<Vec2> split;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
      std::vector<std::pair<float, Vec2>> on;
      for (const Vec2& c : corners) {
        const Vec2 ab = b - a;
        const float t = glm::dot(c - a, ab) / glm::dot(ab, ab);
        if (t > 1e-4f && t < 1 - 1e-4f && std::abs(cross2(ab, c - a)) / glm::length(ab) < kWeld)
          on.push_back({t, c});
      }
      std::sort(on.begin(), on.end(), [](auto& x, auto& y) { return x.first < y.first; });
      split.push_back(a);
      for (auto& [t, c] : on)
        if (glm::distance(c, split.back()) > kWeld) split.push_back(c);
    }
    out.push_back(split);
  }
  return out;
}

void addSweep(std::vector<Face>& faces, const Sweep& s) {
  const auto pieces = splitAtCorners(s.pieces);
  const Vec3 along = s.place(0, 0, 1) - s.place(0, 0, 0);
  // Caps, and the profile's outline: the piece edges no other piece shares.
  std::map<std::pair<std::pair<long, long>, std::pair<long, long>>, int> uses;
  auto key = [](Vec2 p) {
    return std::make_pair(std::lround(p.x / kWeld), std::lround(p.y / kWeld));
  };
  for (const auto& piece : pieces) {
    std::vector<Vec3> top, bottom;
    for (const Vec2& p : piece) {
      top.push_back(s.place(p.x, p.y, s.w1));
      bottom.push_back(s.place(p.x, p.y, s.w0));
    }
    faces.push_back(facing(top, along));
    faces.push_back(facing(bottom, -along));
    for (std::size_t i = 0; i < piece.size(); ++i) {
      auto a = key(piece[i]), b = key(piece[(i + 1) % piece.size()]);
      ++uses[std::minmax(a, b)];
    }
  }
  for (const auto& piece : pieces) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
      if (uses[std::minmax(key(a), key(b))] != 1) continue;
      const Vec2 out2 = Vec2(b.y - a.y, a.x - b.x);  // right of a->b: outside a CCW piece
      const Vec3 normal = glm::normalize(s.place(out2.x, out2.y, 0) - s.place(0, 0, 0));
      faces.push_back(facing({s.place(a.x, a.y, s.w0), s.place(b.x, b.y, s.w0),
                              s.place(b.x, b.y, s.w1), s.place(a.x, a.y, s.w1)},
                             normal));
    }
  }
}

std::vector<Vec2> rect(float u0, float v0, float u1, float v1) {
  return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

// Boxes that tile a profile in (x, y), swept along z.
Sweep frontSweep(const std::vector<ShapeBox>& boxes, float z0, float z1) {
  Sweep s{.w0 = z0, .w1 = z1, .place = [](float u, float v, float w) { return Vec3(u, v, w); }};
  for (const ShapeBox& b : boxes) s.pieces.push_back(rect(b.lo.x, b.lo.y, b.hi.x, b.hi.y));
  return s;
}

// A footprint in (x, z), swept up from 0 to the body's height.
Sweep upSweep(std::vector<Vec2> footprint, float height) {
  return {.pieces = {std::move(footprint)},
          .w0 = 0,
          .w1 = height,
          .place = [](float u, float v, float w) { return Vec3(u, w, v); }};
}

Sweep bodySweep(const BrickKind& k) {
  const float x = k.width() / 2, z = k.depth() / 2;
  switch (k.shape) {
    case BrickShape::Brick:
    case BrickShape::Plate:
    case BrickShape::Tile:
      return upSweep(rect(-x, -z, x, z), k.bodyHeight);
    case BrickShape::Round: {
      // Drawn round the footprint's circle, so studs near its rim stay inside.
      std::vector<Vec2> circle;
      const float r = x / std::cos(std::numbers::pi_v<float> / kRoundSidesPrinted);
      for (int i = 0; i < kRoundSidesPrinted; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / kRoundSidesPrinted;
        circle.push_back({r * std::cos(a), r * std::sin(a)});
      }
      return upSweep(circle, k.bodyHeight);
    }
    case BrickShape::Slope:
      return {
          .pieces = {slopeProfile(k)}, .w0 = -x, .w1 = x, .place = [](float u, float v, float w) {
            return Vec3(w, v, u);
          }};
    case BrickShape::Figure:  // boxes of several depths: see boxUnion
    case BrickShape::Arch:
    case BrickShape::Window:
    case BrickShape::Door:
      break;
  }
  return frontSweep(brickShapeBoxes(k), -z, z);
}

// Something standing on a face: a prism of `sides` around `centre`, `height` along `up`.
struct Attachment {
  Vec3 centre, up, first;  // `first`: from the centre to the polygon's first corner
  int sides;
  float height;
};

bool contains(const Face& f, Vec3 p) {
  if (std::abs(glm::dot(p - f.ring[0], f.normal)) > kWeld) return false;
  for (std::size_t i = 0; i < f.ring.size(); ++i) {
    const Vec3 a = f.ring[i], b = f.ring[(i + 1) % f.ring.size()];
    if (glm::dot(glm::cross(b - a, p - a), f.normal) <= 0) return false;
  }
  return true;
}

// The part of a convex ring on the side of `origin` where dot(p - origin, dir) <= 0.
std::vector<Vec3> clip(const std::vector<Vec3>& ring, Vec3 origin, Vec3 dir) {
  std::vector<Vec3> out;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vec3 a = ring[i], b = ring[(i + 1) % ring.size()];
    auto side = [&](Vec3 p) {
      const float d = glm::dot(p - origin, dir);
      return std::abs(d) < kWeld * glm::length(dir) ? 0.f : d;
    };
    const float da = side(a), db = side(b);
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// Each attachment takes the part of its face nearer to it than to the face's other ones,
// with its base as a hole; its walls and top close it.
void attach(std::vector<Face>& faces, const std::vector<Attachment>& items) {
  std::vector<Face> out;
  for (Face& f : faces) {
    std::vector<const Attachment*> on;
    for (const Attachment& a : items)
      if (glm::dot(a.up, f.normal) > 0.999f && contains(f, a.centre)) on.push_back(&a);
    if (on.empty()) {
      out.push_back(std::move(f));
      continue;
    }
    for (const Attachment* a : on) {
      std::vector<Vec3> cell = f.ring;
      for (const Attachment* b : on)
        if (b != a) cell = clip(cell, (a->centre + b->centre) * 0.5f, b->centre - a->centre);
      std::vector<Vec3> base, top;
      const Vec3 side = glm::cross(a->up, a->first);
      for (int k = 0; k < a->sides; ++k) {
        const float t = 2 * std::numbers::pi_v<float> * float(k) / float(a->sides);
        base.push_back(a->centre + a->first * std::cos(t) + side * std::sin(t));
        top.push_back(base.back() + a->up * a->height);
      }
      Face ring = facing(cell, f.normal);
      ring.hole = facing(base, f.normal).ring;
      ring.centre = a->centre;
      out.push_back(std::move(ring));
      for (int k = 0; k < a->sides; ++k) {
        const int n = (k + 1) % a->sides;
        const Vec3 mid = (base[std::size_t(k)] + base[std::size_t(n)]) * 0.5f - a->centre;
        out.push_back(facing(
            {base[std::size_t(k)], base[std::size_t(n)], top[std::size_t(n)], top[std::size_t(k)]},
            glm::normalize(mid)));
      }
      out.push_back(facing(top, a->up));
    }
  }
  faces = std::move(out);
}

class ShellMesh {
 public:
  explicit ShellMesh(std::vector<Face> faces) : faces_(std::move(faces)) {
    for (Face& f : faces_) {
      for (Vec3& p : f.ring) p = weld(p);
      for (Vec3& p : f.hole) p = weld(p);
      // Welding may join neighbours of a ring: one corner, not two.
      f.ring.erase(std::unique(f.ring.begin(), f.ring.end()), f.ring.end());
      while (f.ring.size() > 1 && f.ring.front() == f.ring.back()) f.ring.pop_back();
    }
    for (Face& f : faces_) f.ring = withPointsOnEdges(f.ring);
  }

  MeshData triangles() {
    for (const Face& f : faces_) f.hole.empty() ? fan(f) : band(f);
    return std::move(mesh_);
  }

 private:
  Vec3 weld(Vec3 p) {
    for (const Vec3& q : points_)
      if (glm::distance(p, q) < kWeld) return q;
    points_.push_back(p);
    return p;
  }

  // Where a face's edge passes a corner of another face, the edge is split there.
  std::vector<Vec3> withPointsOnEdges(const std::vector<Vec3>& ring) const {
    std::vector<Vec3> out;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Vec3 a = ring[i], b = ring[(i + 1) % ring.size()], ab = b - a;
      std::vector<std::pair<float, Vec3>> on;
      for (const Vec3& p : points_) {
        const float t = glm::dot(p - a, ab) / glm::dot(ab, ab);
        if (t > 1e-4f && t < 1 - 1e-4f &&
            glm::length(glm::cross(ab, p - a)) / glm::length(ab) < kWeld)
          on.push_back({t, p});
      }
      std::sort(on.begin(), on.end(), [](auto& x, auto& y) { return x.first < y.first; });
      out.push_back(a);
      for (auto& [t, p] : on) out.push_back(p);
    }
    return out;
  }

  std::uint32_t index(Vec3 p, Vec3 normal) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(normal);
    return std::uint32_t(mesh_.positions.size() - 1);
  }

  void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    mesh_.indices.insert(mesh_.indices.end(), {index(a, n), index(b, n), index(c, n)});
  }

  // A convex face from its centre: no triangle degenerates on a split edge.
  void fan(const Face& f) {
    Vec3 centre{0};
    for (const Vec3& p : f.ring) centre += p;
    centre /= float(f.ring.size());
    for (std::size_t i = 0; i < f.ring.size(); ++i)
      triangle(centre, f.ring[i], f.ring[(i + 1) % f.ring.size()], f.normal);
  }

  // The band between a convex ring and the hole inside it, zipped by angle around the hole.
  void band(const Face& f) {
    const Vec3 u = glm::normalize(f.hole[0] - f.centre), v = glm::cross(f.normal, u);
    auto angle = [&](Vec3 p) {
      float a = std::atan2(glm::dot(p - f.centre, v), glm::dot(p - f.centre, u));
      return a < -1e-6f ? a + 2 * std::numbers::pi_v<float> : std::max(a, 0.f);
    };
    const std::size_t m = f.ring.size(), n = f.hole.size();
    std::size_t start = 0;
    for (std::size_t i = 1; i < m; ++i)
      if (angle(f.ring[i]) < angle(f.ring[start])) start = i;
    auto outer = [&](std::size_t j) { return f.ring[(start + j) % m]; };
    auto outerAngle = [&](std::size_t j) {
      return j == m ? angle(outer(0)) + 2 * std::numbers::pi_v<float> : angle(outer(j));
    };
    auto innerAngle = [&](std::size_t k) {
      return k == n ? 2 * std::numbers::pi_v<float> : angle(f.hole[k]);
    };
    std::size_t j = 0, k = 0;
    while (j < m || k < n) {
      if (k == n || (j < m && outerAngle(j + 1) <= innerAngle(k + 1))) {
        triangle(outer(j), outer(j + 1), f.hole[k % n], f.normal);
        ++j;
      } else {
        triangle(f.hole[(k + 1) % n], f.hole[k], outer(j), f.normal);
        ++k;
      }
    }
  }

  std::vector<Face> faces_;
  std::vector<Vec3> points_;
  MeshData mesh_;
};

// Shares vertices by position, so that the shell's edges are edges between indices.
MeshData indexed(const MeshData& soup) {
  MeshData out;
  std::map<std::tuple<long, long, long>, std::uint32_t> seen;
  for (std::size_t i = 0; i < soup.indices.size(); ++i) {
    const Vec3 p = soup.positions[soup.indices[i]];
    const auto key = std::make_tuple(std::lround(p.x / kWeld), std::lround(p.y / kWeld),
                                     std::lround(p.z / kWeld));
    auto [it, added] = seen.try_emplace(key, std::uint32_t(out.positions.size()));
    if (added) {
      out.positions.push_back(p);
      out.normals.push_back(soup.normals[soup.indices[i]]);
    }
    out.indices.push_back(it->second);
  }
  return out;
}

MeshData shellOf(std::vector<Face> faces) {
  return indexed(ShellMesh(std::move(faces)).triangles());
}

// The surface of boxes that touch or overlap (a figure's legs, hips, torso, arms, head): on
// the grid of all their faces' planes, each face between a cell inside and one outside. Two
// such faces meet only at grid points, so none needs splitting.
std::vector<Face> boxUnion(const std::vector<ShapeBox>& boxes) {
  std::array<std::vector<float>, 3> grid;
  for (const ShapeBox& b : boxes)
    for (int a = 0; a < 3; ++a)
      grid[std::size_t(a)].insert(grid[std::size_t(a)].end(), {b.lo[a], b.hi[a]});
  for (auto& g : grid) {
    std::sort(g.begin(), g.end());
    g.erase(std::unique(g.begin(), g.end()), g.end());
  }
  const int n[3] = {int(grid[0].size()) - 1, int(grid[1].size()) - 1, int(grid[2].size()) - 1};
  auto inside = [&](std::array<int, 3> c) {
    for (int a = 0; a < 3; ++a)
      if (c[std::size_t(a)] < 0 || c[std::size_t(a)] >= n[a]) return false;
    Vec3 mid;
    for (int a = 0; a < 3; ++a)
      mid[a] = (grid[std::size_t(a)][std::size_t(c[std::size_t(a)])] +
                grid[std::size_t(a)][std::size_t(c[std::size_t(a)] + 1)]) /
               2;
    for (const ShapeBox& b : boxes)
      if (glm::all(glm::greaterThan(mid, b.lo)) && glm::all(glm::lessThan(mid, b.hi))) return true;
    return false;
  };
  std::vector<Face> faces;
  for (int i = 0; i < n[0]; ++i)
    for (int j = 0; j < n[1]; ++j)
      for (int k = 0; k < n[2]; ++k) {
        const std::array<int, 3> cell{i, j, k};
        if (!inside(cell)) continue;
        for (int axis = 0; axis < 3; ++axis)
          for (int side : {0, 1}) {
            std::array<int, 3> next = cell;
            next[std::size_t(axis)] += side ? 1 : -1;
            if (inside(next)) continue;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto at = [&](int du, int dv) {
              Vec3 p;
              p[axis] = grid[std::size_t(axis)][std::size_t(cell[std::size_t(axis)] + side)];
              p[u] = grid[std::size_t(u)][std::size_t(cell[std::size_t(u)] + du)];
              p[v] = grid[std::size_t(v)][std::size_t(cell[std::size_t(v)] + dv)];
              return p;
            };
            Vec3 normal{0};
            normal[axis] = side ? 1.f : -1.f;
            faces.push_back(facing({at(0, 0), at(1, 0), at(1, 1), at(0, 1)}, normal));
          }
      }
  return faces;
}

MeshData bodyShell(const BrickKind& k) {
  std::vector<Face> faces;
  if (k.shape == BrickShape::Figure)
    faces = boxUnion(brickShapeBoxes(k));
  else
    addSweep(faces, bodySweep(k));
  std::vector<Attachment> studs;
  for (const Vec3& c : brickStudCentres(k))
    studs.push_back({.centre = c,
                     .up = {0, 1, 0},
                     .first = {kStudRadius, 0, 0},
                     .sides = kStudSides,
                     .height = kStudHeight});
  attach(faces, studs);
  return shellOf(std::move(faces));
}

MeshData insertShell(const BrickKind& k) {
  const auto boxes = brickInsertBoxes(k);
  std::vector<Face> faces;
  addSweep(faces, frontSweep({boxes[0]}, boxes[0].lo.z, boxes[0].hi.z));
  if (boxes.size() > 1) {  // the door's knob, standing on the leaf's front
    const ShapeBox& knob = boxes[1];
    const Vec3 centre((knob.lo.x + knob.hi.x) / 2, (knob.lo.y + knob.hi.y) / 2, knob.hi.z);
    const float half = (knob.hi.x - knob.lo.x) / 2;
    attach(faces, {{.centre = centre,
                    .up = {0, 0, -1},
                    .first = Vec3(half, half, 0),
                    .sides = 4,
                    .height = knob.hi.z - knob.lo.z}});
  }
  return shellOf(std::move(faces));
}

}  // namespace

const std::vector<MeshData>& printableShells(const BrickKind& kind) {
  static const std::vector<std::vector<MeshData>> all = [] {
    std::vector<std::vector<MeshData>> shells;
    for (const BrickKind& k : brickKinds()) {
      shells.push_back({bodyShell(k)});
      if (k.colorOnFirstChild) shells.back().push_back(insertShell(k));
    }
    return shells;
  }();
  return all[std::size_t(kind.kind - 1)];
}

}  // namespace tess::content
