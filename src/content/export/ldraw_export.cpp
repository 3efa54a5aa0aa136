// LDraw: a type-1 line per part, each at the part's own origin on the LDraw grid, after a
// comment naming the brick's kind; a window's pane and a door's leaf follow their frame as
// quads in the insert's colour.
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "content/brick_meshes.h"
#include "content/export/build_export.h"
#include "content/export/export_file.h"
#include "content/export/ldraw_table.h"

namespace tess::content {

namespace {

// Whole units where a value is one (bricks on the grid land on whole units), else three
// decimals; never "-0".
std::string number(float v, float whole = 0.01f) {
  if (std::abs(v - std::round(v)) < whole) v = std::round(v);
  if (v == 0) v = 0;
  char s[32];
  std::snprintf(s, sizeof s, "%.3f", double(v));
  std::string out = s;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

// A brick resting on the plate's grid sits a hair off it (spawn offsets across, contacts
// settling up): its part goes on the grid, half a stud across and a plate up.
Vec3 onGrid(Vec3 p) {
  auto snap = [](float v, float step, float near) {
    const float s = std::round(v / step) * step;
    return std::abs(v - s) < near ? s : v;
  };
  return {snap(p.x, 10, 1), snap(p.y, 8, 2), snap(p.z, 10, 1)};
}

std::string line(int code, Vec3 p, const glm::mat3& m, std::string_view part) {
  std::string out = "1 " + std::to_string(code);
  for (float f : {p.x, p.y, p.z}) out += " " + number(f);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out += " " + number(m[col][row], 1e-5f);
  out += " ";
  out += part;
  return out + "\n";
}

// Each colour's code, worked out once per export: a build has few colours and many bricks.
class Codes {
 public:
  int of(Color c) {
    const auto key = std::make_tuple(c.r, c.g, c.b);
    auto it = known_.find(key);
    if (it == known_.end()) it = known_.emplace(key, ldrawColourFor(c)).first;
    return it->second;
  }

 private:
  std::map<std::tuple<float, float, float>, int> known_;
};

// The insert's boxes as quads: four corners of each face, in LDraw space.
void writeInsert(ExportFile& file, const ExportBrick& b, Codes& codes) {
  const Mat4 pose = brickPose(b);
  const int code = codes.of(b.insertColour);
  file.write(b.kind->shape == BrickShape::Window ? "0 // the window's pane\n"
                                                 : "0 // the door's leaf\n");
  for (const ShapeBox& box : brickInsertBoxes(*b.kind)) {
    for (int axis = 0; axis < 3; ++axis) {
      for (float side : {box.lo[axis], box.hi[axis]}) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float us[4] = {box.lo[u], box.hi[u], box.hi[u], box.lo[u]};
        const float vs[4] = {box.lo[v], box.lo[v], box.hi[v], box.hi[v]};
        std::string q = "4 " + std::to_string(code);
        for (int i = 0; i < 4; ++i) {
          Vec3 p;
          p[axis] = side;
          p[u] = us[i];
          p[v] = vs[i];
          const Vec3 l = toLDraw(Vec3(pose * Vec4(p, 1)));
          for (float f : {l.x, l.y, l.z}) q += " " + number(f);
        }
        file.write(q + "\n");
      }
    }
  }
}

}  // namespace

LDrawPlacement ldrawPlacement(const ExportBrick& b) {
  const LDrawKind& row = ldrawKindOf(*b.kind);
  const glm::mat3 turn =
      glm::mat3_cast(glm::angleAxis(glm::radians(90.f * float(row.turns)), Vec3(0, 1, 0)));
  const glm::mat3 r = glm::mat3_cast(b.rotation);
  const Vec3 origin = Vec3(row.origin.x, -row.origin.y, row.origin.z) / kLDrawUnitsPerUnit;
  return {onGrid(toLDraw(b.position + r * origin)), mirroredY(r * turn)};
}

bool writeLDraw(const ExportBuild& build, const std::string& path, std::string* error) {
  ExportFile file(path);
  const std::string name =
      path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  file.write("0 Tessellon build\n0 Name: " + name + "\n0 Author: Tessellon\n");
  Codes codes;
  for (const ExportBrick& b : build.bricks) {
    if (!b.kind) continue;
    const LDrawKind& row = ldrawKindOf(*b.kind);
    const LDrawPlacement at = ldrawPlacement(b);
    const int code = codes.of(b.colour);
    file.write("0 // " + std::string(b.kind->displayName) + "\n");
    file.write(line(code, at.position, at.rotation, row.part));
    for (const LDrawCompanion& more : row.more)
      file.write(line(code, at.position + at.rotation * more.offset, at.rotation, more.file));
    if (b.kind->colorOnFirstChild) writeInsert(file, b, codes);
    if (!file.ok()) break;
  }
  return file.commit(error);
}

}  // namespace tess::content
