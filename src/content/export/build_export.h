// A build leaving the game: binary glTF 2.0 for viewers and other tools, STL for 3D printing,
// LDraw for desktop brick CAD programs. Each writer takes the same plain list of placed
// bricks, made from the live scene or from a stored build.
//
// Promises:
//  - glTF: one mesh per kind used, one material per colour, one node per brick (an "out"
//    kind's coloured insert is a child node of its brick), metres, +y up, right-handed.
//  - STL: one mesh of closed shells, outward facing, in millimetres with a stud pitch of
//    8 mm, +z up.
//  - LDraw: one type-1 line per brick, the part file of its kind (ldrawPartFor) and the
//    nearest standard LDraw colour, in LDraw units (20 per stud, -y up).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/brick_catalogue.h"
#include "engine/math.h"

namespace tess::content {

struct ExportBrick {
  const BrickKind* kind = nullptr;
  Vec3 position{0};           // the brick's pivot: bottom centre of its footprint
  Quat rotation{1, 0, 0, 0};
  Color colour{1, 1, 1, 1};   // the body, or for "out" kinds the frame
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

// The LDraw part file that stands for a kind ("3001.dat" for the 2x4 brick, ...).
std::string ldrawPartFor(const BrickKind& kind);
// The standard LDraw colour code nearest to a colour.
int ldrawColourFor(Color c);

inline constexpr float kStlMillimetresPerUnit = 8.f / kStudPitch;
inline constexpr float kLDrawUnitsPerUnit = 20.f / kStudPitch;

}  // namespace tess::content
