// Binary STL, streamed brick by brick: the triangle count is known from the kinds before
// the first triangle is written, so no build is ever held as one mesh.
#include <cstring>
#include <limits>

#include "content/export/build_export.h"
#include "content/export/export_file.h"
#include "content/export/printable_shell.h"

namespace tess::content {

namespace {

// Engine space (left-handed, y up) to the printer's (right-handed, z up): x stays, y and z
// swap. A mirror, so every triangle's winding is reversed to keep it facing out.
Vec3 toPrinter(Vec3 p) { return Vec3(p.x, p.z, p.y) * kStlMillimetresPerUnit; }

void putFloats(char*& at, Vec3 v) {
  std::memcpy(at, &v.x, 4);
  std::memcpy(at + 4, &v.y, 4);
  std::memcpy(at + 8, &v.z, 4);
  at += 12;
}

void writeShell(ExportFile& file, const MeshData& mesh, const Mat4& pose) {
  char record[50] = {};
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vec3 v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = toPrinter(Vec3(pose * Vec4(mesh.positions[mesh.indices[i + std::size_t(k)]], 1)));
    std::swap(v[1], v[2]);
    const Vec3 n = glm::normalize(glm::cross(v[1] - v[0], v[2] - v[0]));
    char* at = record;
    putFloats(at, n);
    for (const Vec3& p : v) putFloats(at, p);
    file.write(record, sizeof record);
  }
}

}  // namespace

bool writeStl(const ExportBuild& build, const std::string& path, std::string* error) {
  std::uint64_t count = 0;
  for (const ExportBrick& b : build.bricks)
    if (b.kind)
      for (const MeshData& shell : printableShells(*b.kind)) count += shell.indices.size() / 3;
  if (count > std::numeric_limits<std::uint32_t>::max()) {
    if (error) *error = "too many triangles for one STL file: " + std::to_string(count);
    return false;
  }
  ExportFile file(path);
  char header[84] = "Tessellon build, millimetres";
  const auto declared = std::uint32_t(count);
  std::memcpy(header + 80, &declared, 4);
  file.write(header, sizeof header);
  for (const ExportBrick& b : build.bricks) {
    if (!b.kind) continue;
    const Mat4 pose = brickPose(b);
    for (const MeshData& shell : printableShells(*b.kind)) writeShell(file, shell, pose);
    if (!file.ok()) break;
  }
  return file.commit(error);
}

}  // namespace tess::content
