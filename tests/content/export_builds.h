// Builds the export tests write and read back.
#pragma once

#include "content/brick_catalogue.h"
#include "content/export/build_export.h"
#include "content/palette.h"

namespace tess::content::test {

// Every kind at every quarter turn, each in a block of its own on the plate's grid (five by
// five blocks to a level, levels five bricks apart so that none touches another), painted
// with the palette in turn; figures keep their own colour.
inline ExportBuild everyKindAtEveryTurn() {
  ExportBuild b;
  int n = 0;
  for (const BrickKind& k : brickKinds()) {
    for (int turn = 0; turn < 4; ++turn, ++n) {
      const bool across = turn % 2 == 1;
      const int wx = across ? k.cellsZ : k.cellsX, wz = across ? k.cellsX : k.cellsZ;
      const int block = n % 25, level = n / 25;
      // The footprint's low corner on a cell boundary; the pivot in its middle.
      const float x =
          plate::kMinX + kStudPitch * float(1 + 7 * (block % 5)) + float(wx) * kStudPitch / 2;
      const float z =
          plate::kMinZ + kStudPitch * float(1 + 7 * (block / 5)) + float(wz) * kStudPitch / 2;
      const Color c = k.shape == BrickShape::Figure
                          ? findBrickKindByName("Character Figure")->ownColour
                          : paletteColors()[std::size_t(n) % paletteColors().size()].color;
      b.bricks.push_back({.kind = &k,
                          .position = {x, 5 * kBrickHeight * float(level), z},
                          .rotation = eulerToQuat({0, 90.f * float(turn), 0}),
                          .colour = c,
                          .insertColour = c});
    }
  }
  return b;
}

}  // namespace tess::content::test
