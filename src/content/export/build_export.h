// A build leaving the game: binary glTF 2.0 for viewers and other tools, STL for 3D printing,
// LDraw for desktop brick CAD programs. Each writer takes the same plain list of placed
// bricks, made from the live scene or from a stored build, and writes its file through a
// temporary one: the target is replaced only when every byte was written.
//
// Promises:
//  - true size everywhere: a stud pitch of 8 mm, a brick 9.6 mm high.
//  - glTF: one mesh per kind and colour, one material per colour (linear, as glTF wants),
//    one node per brick named after its kind and place (a window's pane and a door's leaf
//    are child nodes named so), metres, +y up, right-handed. A build without bricks is a
//    valid file with an empty scene.
//  - STL: one closed, outward-facing shell per brick (and per insert), millimetres, +z up.
//  - LDraw: a kind's part(s) from the table in ldraw_table.h, placed by the part's own
//    origin on the LDraw grid (the plate's middle at 0), colours from LDConfig's codes;
//    a window's pane and a door's leaf as quads in the insert's colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/brick_catalogue.h"
#include "engine/math.h"

namespace tess::content {

struct ExportBrick {
  const BrickKind* kind = nullptr;
  Vec3 position{0};  // the brick's pivot: bottom centre of its footprint
  Quat rotation{1, 0, 0, 0};
  Color colour{1, 1, 1, 1};  // the body, or for "out" kinds the frame
  Color insertColour{1, 1, 1, 1};
};

struct ExportBuild {
  std::vector<ExportBrick> bricks;
};

enum class ExportFormat { Unknown, Glb, Stl, LDraw };

// From the file name's extension: ".glb", ".stl", ".ldr" (any case).
ExportFormat exportFormatFor(std::string_view path);

// False with *error when the format is unknown or the file cannot be written.
bool exportBuild(const ExportBuild& build, const std::string& path, std::string* error);

bool writeGlb(const ExportBuild& build, const std::string& path, std::string* error);
bool writeStl(const ExportBuild& build, const std::string& path, std::string* error);
bool writeLDraw(const ExportBuild& build, const std::string& path, std::string* error);

// A brick's pose in the scene: pivot, then rotation.
Mat4 brickPose(const ExportBrick& b);

// Where a brick's LDraw part goes: its origin in LDraw space and its rotation there.
struct LDrawPlacement {
  Vec3 position;
  glm::mat3 rotation;
};
LDrawPlacement ldrawPlacement(const ExportBrick& b);

inline constexpr float kStlMillimetresPerUnit = 8.f / kStudPitch;
inline constexpr float kGltfMetresPerUnit = 0.008f / kStudPitch;

}  // namespace tess::content
