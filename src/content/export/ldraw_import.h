// An LDraw model (.ldr, or .mpd with its submodels) coming in as a build. Each part is
// mapped back through the table in ldraw_table.h: its kind, its colour, its place on the
// plate's grid and its quarter turn. Parts with no kind, off the grid, turned off quarter
// turns or outside the plate are left out and counted; a file that is not LDraw is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/main_scene_borders.h"
#include "game/saves/build_text.h"

namespace tess {
class Settings;
}

namespace tess::content {

struct LDrawImport {
  std::vector<saves::BrickRecord> bricks;
  int noKind = 0, offGrid = 0, offTurn = 0, outside = 0;
  int unknownColours = 0;  // kept, in the palette's first colour
};

// False with *error when the text is not an LDraw model or holds no part. A part belongs
// to the build when its footprint lies within `area` (the fences), on the plate's grid.
bool readLDraw(std::string_view text, const PlayArea& area, LDrawImport* out, std::string* error);

// "" when nothing was left out; else one sentence counting what was.
std::string leftOutMessage(const LDrawImport& imported);

// Stores the bricks as the next "Build N" (with the listed builds and the build number, in
// one write) and gives its name; false with *error when the store refuses.
bool storeImportedBuild(Settings& store, const LDrawImport& imported, std::string* name,
                        std::string* error);

// Reads the file, stores it as a build, and says what happened in one message: true with
// "Opened FILE as Build N: ..." or false with why not. Files over 64 MiB are refused.
bool importLDrawFile(Settings& store, const std::string& path, const PlayArea& area,
                     std::string* message);

}  // namespace tess::content
