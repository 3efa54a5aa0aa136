// How the game's bricks and colours stand in LDraw, one table each way: the export writes
// a kind as its row's part and a colour as its code; the import reads them back by the same
// rows. LDraw units: 20 per stud, 24 per brick height, -y up.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "content/brick_catalogue.h"

namespace tess::content {

inline constexpr float kLDrawUnitsPerUnit = 20.f / kStudPitch;

// A part written with a kind's own (a minifigure's legs, arms and head with its torso).
struct LDrawCompanion {
  std::string_view file;  // "3815.dat"
  Vec3 offset;            // from the main part's origin, LDraw units, in its frame
};

// A kind's LDraw columns (game/bricks/brick_kinds.h) in LDraw's units.
struct LDrawKind {
  int kind;
  std::string_view part;  // the part file: "3001.dat"
  int turns;              // quarter turns about y from the kind's frame to the part's
  Vec3 origin;            // the part's origin from the brick's pivot, LDraw units, kind's frame
  std::vector<LDrawCompanion> more;  // parts written with it, in the same colour
};

// The row of every kind, in kind order.
const std::vector<LDrawKind>& ldrawKinds();
const LDrawKind& ldrawKindOf(const BrickKind& kind);
// The row whose main part is `file` (any case, a "parts/" prefix aside). Where kinds share
// a part (the 2x4 and the 4x2), the one whose name is `label` (the comment the export
// writes before each brick), else the first.
const LDrawKind* ldrawKindForPart(std::string_view file, std::string_view label = {});
// True for a part that belongs to another row's main part (a figure's legs, arms, head).
bool isLDrawCompanion(std::string_view file);

// Game space and LDraw's: the plate's middle at LDraw's origin, 20 units per stud, y down
// (a mirror, so a rotation R is F R F with F flipping y).
Vec3 toLDraw(Vec3 game);
Vec3 fromLDraw(Vec3 ldraw);
glm::mat3 mirroredY(const glm::mat3& rotation);

struct LDrawColour {
  int code;
  std::string_view name;
  std::uint8_t r, g, b;
};
// The solid colours of LDraw's colour table (LDConfig.ldr) we match against.
const std::vector<LDrawColour>& ldrawColours();
const LDrawColour* findLDrawColour(int code);

// A game colour's code: its own for a palette colour (and a kind's own tint), else
// the nearest by perceived difference.
int ldrawColourFor(Color c);
// The game colour of a code: the palette colour that owns it, else the palette colour
// nearest to it; a direct colour (0x2RRGGBB) likewise. Nothing for a code we do not know.
std::optional<Color> gameColourFor(int code);

}  // namespace tess::content
