/*
 * Turns a layout name and a brick count into the text of a stored build. The name picks a function
 * from a constant table, that function fills a vector with one record per brick, and buildText
 * writes the header and then the records in that order. No state is kept between calls and the one
 * random generator has a fixed seed, so equal arguments give equal text.
 */
#include "build_layouts.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "content/brick_catalogue.h"
#include "content/palette.h"
#include "game/saves/build_text.h"
#include "game/surroundings/ground_plate.h"

namespace tess::bench {
namespace {

using content::BrickKind;
constexpr float kCell = plate::kStudPitch;

// The modulo wraps any colour number into the palette, so callers can pass a running index or a
// raw random draw.
saves::BrickRecord record(const BrickKind& k, Vec3 at, float turn, unsigned colour) {
  return {std::string(k.templateName) + "(Clone)", at, Vec3(0, turn, 0),
          *content::paletteColor(int(colour % unsigned(content::kPaletteSize)))};
}

void layers(std::vector<saves::BrickRecord>& out, int bricks) {
  std::vector<const BrickKind*> kinds;
  for (const BrickKind& k : content::brickKinds())
    if (k.bodyHeight == content::kBrickHeight && k.cellsX <= 4 && k.cellsZ <= 2)
      kinds.push_back(&k);
  constexpr int kSlotsX = 10, kSlotsZ = 20;
  for (int i = 0; i < bricks; ++i) {
    const BrickKind& k = *kinds[std::size_t(i * 7) % kinds.size()];
    // Brick 437 gets slot 37 of layer 2, and slot 37 is column 7 of row 3.
    const int slot = i % (kSlotsX * kSlotsZ), layer = i / (kSlotsX * kSlotsZ);
    // Positions are brick centres, so half the footprint is added to put each brick's near corner
    // on its slot's corner, whatever its size.
    out.push_back(
        record(k,
               {plate::kMinX + kCell * (4.f * float(slot % kSlotsX) + 0.5f * float(k.cellsX)),
                content::kBrickHeight * float(layer),
                plate::kMinZ + kCell * (2.f * float(slot / kSlotsX) + 0.5f * float(k.cellsZ))},
               0, i));
  }
}

// Shelf packing: rows across the plate, each as deep as its deepest brick; a layer as high as
// the tallest kind, so that no two bricks overlap whatever their turn.
void dense(std::vector<saves::BrickRecord>& out, int bricks) {
  const auto& kinds = content::brickKinds();
  float layerHeight = 0;
  for (const BrickKind& k : kinds) layerHeight = std::max(layerHeight, k.bodyHeight);
  const int cellsX = int((plate::kMaxX - plate::kMinX) / kCell);
  const int cellsZ = int((plate::kMaxZ - plate::kMinZ) / kCell);
  // Each brick takes three draws, for kind, turn and colour; one draw more or less changes every
  // brick after it, and so the build being measured.
  std::mt19937 random(20261230);
  int x = 0, z = 0, rowDepth = 0, layer = 0;
  for (int i = 0; i < bricks; ++i) {
    const BrickKind& k = kinds[random() % kinds.size()];
    const int quarter = int(random() % 4);
    // An odd quarter turn swaps the footprint: a 4x2 kind then takes 2 cells along x and 4 along
    // z.
    const int w = quarter % 2 ? k.cellsZ : k.cellsX, d = quarter % 2 ? k.cellsX : k.cellsZ;
    if (x + w > cellsX) {
      x = 0;
      z += rowDepth;
      rowDepth = 0;
    }
    // Tested after the row wrap, since that moves z. A brick too deep in mid-row opens the next
    // layer at the current x; the kept rowDepth can leave a gap there but no overlap.
    if (z + d > cellsZ) {
      z = 0;
      ++layer;
    }
    out.push_back(
        record(k,
               {plate::kMinX + kCell * (float(x) + 0.5f * float(w)), layerHeight * float(layer),
                plate::kMinZ + kCell * (float(z) + 0.5f * float(d))},
               90.f * float(quarter), unsigned(random())));
    x += w;
    rowDepth = std::max(rowDepth, d);
  }
}

void tall(std::vector<saves::BrickRecord>& out, int bricks) {
  const BrickKind* brick = nullptr;
  for (const BrickKind& k : content::brickKinds())
    if (k.cellsX == 2 && k.cellsZ == 2 && k.bodyHeight == content::kBrickHeight &&
        k.shape == content::BrickShape::Brick && !brick)
      brick = &k;
  constexpr int kSide = 5;  // stacks a side
  for (int i = 0; i < bricks; ++i) {
    const int stack = i % (kSide * kSide), level = i / (kSide * kSide);
    // Stacks stand 8 cells apart, which leaves 6 free between these 2-cell bricks. The stack
    // number is also the colour, so a stack has one colour from bottom to top.
    out.push_back(record(*brick,
                         {plate::kMinX + kCell * (8.f * float(stack % kSide) + 1.f),
                          content::kBrickHeight * float(level),
                          plate::kMinZ + kCell * (8.f * float(stack / kSide) + 1.f)},
                         0, stack));
  }
}

void pile(std::vector<saves::BrickRecord>& out, int bricks) {
  const BrickKind& k = content::brickKinds().front();
  for (int i = 0; i < bricks; ++i) out.push_back(record(k, Vec3(0), 0, i));
}

struct Layout {
  std::string_view name;
  void (*lay)(std::vector<saves::BrickRecord>&, int);
};
constexpr Layout kLayouts[] = {
    {"layers", layers}, {"dense", dense}, {"tall", tall}, {"pile", pile}};

// Null for an unknown name, which isLayout turns into false.
const Layout* layoutNamed(std::string_view name) {
  const auto named = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                  [&](const Layout& l) { return l.name == name; });
  return named == std::end(kLayouts) ? nullptr : named;
}

}  // namespace

bool isLayout(std::string_view name) { return layoutNamed(name) != nullptr; }

std::string buildText(std::string_view name, int bricks) {
  const Layout& layout = *layoutNamed(name);
  std::vector<saves::BrickRecord> records;
  records.reserve(std::size_t(bricks));
  layout.lay(records, bricks);
  std::string text = saves::headerText(content::kDefaultSkyColor, content::kDefaultGroundColor);
  for (const saves::BrickRecord& r : records) saves::appendRecord(text, r);
  return text;
}

}  // namespace tess::bench
