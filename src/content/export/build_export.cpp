/*
 * Picks the writer for an export from the path's extension alone, and builds the matrix that
 * places a brick in the scene.
 */
#include "content/export/build_export.h"

#include <cctype>

namespace tess::content {

ExportFormat exportFormatFor(std::string_view path) {
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return ExportFormat::Unknown;
  // The text after the last dot counts, so "a.b.STL" gives "stl" and goes to the STL writer.
  std::string ext(path.substr(dot + 1));
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "glb") return ExportFormat::Glb;
  if (ext == "stl") return ExportFormat::Stl;
  if (ext == "ldr") return ExportFormat::LDraw;
  return ExportFormat::Unknown;
}

bool exportBuild(const ExportBuild& build, const std::string& path, std::string* error) {
  switch (exportFormatFor(path)) {
    case ExportFormat::Glb:
      return writeGlb(build, path, error);
    case ExportFormat::Stl:
      return writeStl(build, path, error);
    case ExportFormat::LDraw:
      return writeLDraw(build, path, error);
    case ExportFormat::Unknown:
      break;
  }
  if (error) *error = "unknown export format (use .glb, .stl or .ldr): " + path;
  return false;
}

// The rotation applies first, about the pivot, and the move after it; in the other order the brick
// would swing around the scene's origin.
Mat4 brickPose(const ExportBrick& b) {
  return glm::translate(Mat4(1), b.position) * glm::mat4_cast(b.rotation);
}

}  // namespace tess::content
