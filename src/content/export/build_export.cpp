#include "content/export/build_export.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "content/brick_meshes.h"
#include "engine/atomic_file.h"

namespace tess::content {

ExportFormat exportFormatFor(std::string_view path) {
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return ExportFormat::Unknown;
  std::string ext(path.substr(dot + 1));
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "glb") return ExportFormat::Glb;
  if (ext == "stl") return ExportFormat::Stl;
  if (ext == "ldr") return ExportFormat::LDraw;
  return ExportFormat::Unknown;
}

bool exportBuild(const ExportBuild& build, const std::string& path, std::string* error) {
  switch (exportFormatFor(path)) {
    case ExportFormat::Glb: return writeGlb(build, path, error);
    case ExportFormat::Stl: return writeStl(build, path, error);
    case ExportFormat::LDraw: return writeLDraw(build, path, error);
    case ExportFormat::Unknown: break;
  }
  if (error) *error = "unknown export format (use .glb, .stl or .ldr): " + path;
  return false;
}

// --- STL ---

namespace {

Mat4 poseOf(const ExportBrick& b) {
  return glm::translate(Mat4(1), b.position) * glm::mat4_cast(b.rotation);
}

void putFloat(std::string& out, float f) {
  char bytes[4];
  std::memcpy(bytes, &f, 4);
  out.append(bytes, 4);
}

// Engine space (left-handed, y up) to the printer's (right-handed, z up): x stays, y and z
// swap. A mirror, so every triangle's winding is reversed to keep it facing out.
Vec3 toPrinter(Vec3 p) { return Vec3(p.x, p.z, p.y) * kStlMillimetresPerUnit; }

void appendStl(std::string& out, std::uint32_t& count, const MeshData& mesh, const Mat4& pose) {
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vec3 v[3];
    for (int k = 0; k < 3; ++k) {
      Vec4 w = pose * Vec4(mesh.positions[mesh.indices[i + std::size_t(k)]], 1);
      v[k] = toPrinter(Vec3(w));
    }
    std::swap(v[1], v[2]);
    Vec3 n = glm::cross(v[1] - v[0], v[2] - v[0]);
    float len = glm::length(n);
    if (len <= 0) continue;  // degenerate: no area, no facet
    n /= len;
    for (float f : {n.x, n.y, n.z}) putFloat(out, f);
    for (const Vec3& p : v)
      for (float f : {p.x, p.y, p.z}) putFloat(out, f);
    out.append(2, '\0');
    ++count;
  }
}

bool writeFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::string why;
  if (writeFileAtomically(path, bytes, &why)) return true;
  if (error) *error = "cannot write " + why;
  return false;
}

}  // namespace

bool writeStl(const ExportBuild& build, const std::string& path, std::string* error) {
  std::string body;
  std::uint32_t count = 0;
  for (const ExportBrick& b : build.bricks) {
    if (!b.kind) continue;
    const Mat4 pose = poseOf(b);
    appendStl(body, count, brickMesh(*b.kind), pose);
    if (b.kind->colorOnFirstChild) appendStl(body, count, brickChildMesh(*b.kind), pose);
  }
  std::string out(80, '\0');
  const char title[] = "Tessellon build, millimetres";
  std::copy(title, title + sizeof title - 1, out.begin());
  char n[4];
  std::memcpy(n, &count, 4);
  out.append(n, 4);
  out += body;
  return writeFile(path, out, error);
}

// --- LDraw ---

namespace {

struct LDrawColour {
  int code;
  std::uint8_t r, g, b;
};

// Standard opaque LDraw colours.
constexpr LDrawColour kLDrawColours[] = {
    {0, 0x1B, 0x2A, 0x34},   {1, 0x00, 0x55, 0xBF},   {2, 0x25, 0x7A, 0x3E},
    {3, 0x00, 0x83, 0x8F},   {4, 0xC9, 0x1A, 0x09},   {5, 0xC8, 0x70, 0xA0},
    {6, 0x58, 0x39, 0x27},   {7, 0x9B, 0xA1, 0x9D},   {8, 0x6D, 0x6E, 0x5C},
    {9, 0xB4, 0xD2, 0xE3},   {10, 0x4B, 0x9F, 0x4A},  {11, 0x55, 0xA5, 0xAF},
    {12, 0xF2, 0x70, 0x5E},  {13, 0xFC, 0x97, 0xAC},  {14, 0xF2, 0xCD, 0x37},
    {15, 0xFF, 0xFF, 0xFF},  {17, 0xC2, 0xDA, 0xB8},  {18, 0xFB, 0xE6, 0x96},
    {19, 0xE4, 0xCD, 0x9E},  {22, 0x81, 0x00, 0x7B},  {25, 0xFE, 0x8A, 0x18},
    {26, 0x92, 0x39, 0x78},  {27, 0xBB, 0xE9, 0x0B},  {28, 0x95, 0x8A, 0x73},
    {29, 0xE4, 0xAD, 0xC8},  {70, 0x58, 0x2A, 0x12},  {71, 0xA0, 0xA5, 0xA9},
    {72, 0x6C, 0x6E, 0x68},  {73, 0x5A, 0x93, 0xDB},  {272, 0x0A, 0x34, 0x63},
    {288, 0x18, 0x46, 0x32}, {320, 0x72, 0x0E, 0x0F},
};

struct PartRow {
  BrickShape shape;
  int shortSide, longSide;
  float height;  // 0: any
  const char* part;
};

// Stock parts by shape and footprint; their long side lies along LDraw's x.
constexpr PartRow kParts[] = {
    {BrickShape::Brick, 1, 1, 0, "3005"},   {BrickShape::Brick, 1, 2, 0, "3004"},
    {BrickShape::Brick, 1, 3, 0, "3622"},   {BrickShape::Brick, 1, 4, 0, "3010"},
    {BrickShape::Brick, 1, 6, 0, "3009"},   {BrickShape::Brick, 2, 2, 0, "3003"},
    {BrickShape::Brick, 2, 3, 0, "3002"},   {BrickShape::Brick, 2, 4, 0, "3001"},
    {BrickShape::Brick, 2, 6, 0, "2456"},   {BrickShape::Plate, 1, 1, 0, "3024"},
    {BrickShape::Plate, 1, 2, 0, "3023"},   {BrickShape::Plate, 1, 3, 0, "3623"},
    {BrickShape::Plate, 1, 4, 0, "3710"},   {BrickShape::Plate, 2, 2, 0, "3022"},
    {BrickShape::Plate, 2, 4, 0, "3020"},   {BrickShape::Plate, 3, 3, 0, "11212"},
    {BrickShape::Plate, 4, 4, 0, "3031"},   {BrickShape::Tile, 1, 1, 0, "3070b"},
    {BrickShape::Tile, 1, 2, 0, "3069b"},   {BrickShape::Tile, 2, 2, 0, "3068b"},
    {BrickShape::Tile, 2, 4, 0, "87079"},   {BrickShape::Round, 1, 1, kPlateHeight, "4073"},
    {BrickShape::Round, 1, 1, 0, "3062b"},  {BrickShape::Round, 2, 2, 0, "3941"},
    {BrickShape::Slope, 1, 1, 0, "54200"},  {BrickShape::Slope, 2, 2, 0, "3039"},
    {BrickShape::Slope, 2, 3, 0, "3038"},   {BrickShape::Arch, 1, 3, 0, "4490"},
    {BrickShape::Window, 1, 3, 0, "51239"}, {BrickShape::Door, 1, 3, 0, "60596"},
    {BrickShape::Figure, 1, 2, 0, "3626b"},
};

const PartRow* partRowFor(const BrickKind& k) {
  const int a = std::min(k.cellsX, k.cellsZ), b = std::max(k.cellsX, k.cellsZ);
  for (const PartRow& r : kParts) {
    if (r.shape != k.shape || r.shortSide != a || r.longSide != b) continue;
    if (r.height > 0 && std::abs(r.height - k.bodyHeight) > 1e-4f) continue;
    return &r;
  }
  return nullptr;
}

}  // namespace

std::string ldrawPartFor(const BrickKind& kind) {
  const PartRow* r = partRowFor(kind);
  return std::string(r ? r->part : "3005") + ".dat";
}

int ldrawColourFor(Color c) {
  auto channel = [](float f) { return std::clamp(f, 0.f, 1.f) * 255.f; };
  int best = 15;
  float bestDistance = 1e30f;
  for (const LDrawColour& l : kLDrawColours) {
    float dr = channel(c.r) - l.r, dg = channel(c.g) - l.g, db = channel(c.b) - l.b;
    float d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = l.code;
  }
  return best;
}

bool writeLDraw(const ExportBuild& build, const std::string& path, std::string* error) {
  std::string out = "0 Tessellon build\n0 Name: " +
                    path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1) +
                    "\n0 Author: Tessellon\n";
  // LDraw's y points down and its parts hang from their top face: mirror y and lift the
  // pivot from the brick's bottom to its top.
  const Mat4 flip = glm::scale(Mat4(1), Vec3(1, -1, 1));
  for (const ExportBrick& b : build.bricks) {
    if (!b.kind) continue;
    Mat4 along = Mat4(1);
    if (b.kind->cellsX < b.kind->cellsZ) along = glm::rotate(Mat4(1), glm::radians(90.f), Vec3(0, 1, 0));
    Mat4 pose = poseOf(b) * glm::translate(Mat4(1), Vec3(0, b.kind->bodyHeight, 0)) * along;
    Mat4 m = flip * pose * flip;
    Vec3 t = Vec3(m[3]) * kLDrawUnitsPerUnit;
    char line[512];
    std::snprintf(line, sizeof line, "1 %d %.3f %.3f %.3f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %s\n",
                  ldrawColourFor(b.colour), t.x, t.y, t.z, m[0][0], m[1][0], m[2][0], m[0][1], m[1][1],
                  m[2][1], m[0][2], m[1][2], m[2][2], ldrawPartFor(*b.kind).c_str());
    out += line;
  }
  return writeFile(path, out, error);
}

}  // namespace tess::content
