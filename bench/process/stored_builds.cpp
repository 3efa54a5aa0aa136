// Stored builds for the whole-process measures, written with the game's own build writer into
// a data folder's store as a save would leave them: "Build 1", "Build 2", ... one for each
// size asked for, in that order, listed in "SavedScenes".
//
//   bench_stored_builds DIR [LAYOUT:]N [[LAYOUT:]N ...]
//
// Layouts (the first is the default):
//   layers  layer on layer over the plate, each layer of slots four cells by two holding one
//           brick-high brick of a mixed kind and colour (200 a layer)
//   dense   full layers of every kind packed side by side over the whole plate, each turned
//           by a random quarter and in a random colour (the same seed every run)
//   tall    25 stacks of 2x2 bricks, as high as the count makes them
//   pile    every brick at one position (a hostile build)
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "content/brick_catalogue.h"
#include "content/palette.h"
#include "engine/detail/number_reader.h"
#include "engine/settings.h"
#include "game/saves/build_text.h"
#include "game/surroundings/ground_plate.h"

namespace tess {
namespace {

using content::BrickKind;
constexpr float kCell = plate::kStudPitch;

saves::BrickRecord record(const BrickKind& k, Vec3 at, float turn, int colour) {
  return {k.templateName + "(Clone)", at, Vec3(0, turn, 0),
          *content::paletteColor(colour % content::kPaletteSize)};
}

void layers(std::vector<saves::BrickRecord>& out, int bricks) {
  std::vector<const BrickKind*> kinds;
  for (const BrickKind& k : content::brickKinds())
    if (k.bodyHeight == content::kBrickHeight && k.cellsX <= 4 && k.cellsZ <= 2)
      kinds.push_back(&k);
  constexpr int kSlotsX = 10, kSlotsZ = 20;
  for (int i = 0; i < bricks; ++i) {
    const BrickKind& k = *kinds[std::size_t(i * 7) % kinds.size()];
    const int slot = i % (kSlotsX * kSlotsZ), layer = i / (kSlotsX * kSlotsZ);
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
  std::mt19937 random(20261230);
  int x = 0, z = 0, rowDepth = 0, layer = 0;
  for (int i = 0; i < bricks; ++i) {
    const BrickKind& k = kinds[random() % kinds.size()];
    const int quarter = int(random() % 4);
    const int w = quarter % 2 ? k.cellsZ : k.cellsX, d = quarter % 2 ? k.cellsX : k.cellsZ;
    if (x + w > cellsX) {
      x = 0;
      z += rowDepth;
      rowDepth = 0;
    }
    if (z + d > cellsZ) {
      z = 0;
      ++layer;
    }
    out.push_back(
        record(k,
               {plate::kMinX + kCell * (float(x) + 0.5f * float(w)), layerHeight * float(layer),
                plate::kMinZ + kCell * (float(z) + 0.5f * float(d))},
               90.f * float(quarter), int(random())));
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

std::string buildOf(const Layout& layout, int bricks) {
  std::vector<saves::BrickRecord> records;
  records.reserve(std::size_t(bricks));
  layout.lay(records, bricks);
  std::string text = saves::headerText(content::kDefaultSkyColor, content::kDefaultGroundColor);
  for (const saves::BrickRecord& r : records) saves::appendRecord(text, r);
  return text;
}

}  // namespace
}  // namespace tess

int main(int argc, char** argv) {
  using namespace tess;
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_stored_builds DIR [LAYOUT:]N [[LAYOUT:]N ...]\n");
    return 2;
  }
  std::vector<SettingsWrite> writes;
  std::string list;
  for (int a = 2; a < argc; ++a) {
    std::string_view arg = argv[a];
    const Layout* layout = &kLayouts[0];
    if (const auto colon = arg.find(':'); colon != std::string_view::npos) {
      const auto named =
          std::find_if(std::begin(kLayouts), std::end(kLayouts),
                       [&](const Layout& l) { return l.name == arg.substr(0, colon); });
      if (named == std::end(kLayouts)) {
        std::fprintf(stderr, "bench_stored_builds: no layout named in %s\n", argv[a]);
        return 2;
      }
      layout = named;
      arg.remove_prefix(colon + 1);
    }
    auto bricks = readInt(std::string(arg), 0, 1000000);
    if (!bricks) {
      std::fprintf(stderr, "bench_stored_builds: %s is not a number of bricks\n", argv[a]);
      return 2;
    }
    const std::string name = saves::buildName(a - 1);
    writes.push_back({name, buildOf(*layout, *bricks)});
    list += "-" + name;
  }
  writes.push_back({"SavedScenes", list});
  writes.push_back({"BuildNo", argc - 2});
  std::string error;
  auto store = openSqliteSettings(std::string(argv[1]) + "/settings.db", &error);
  if (!store || !store->apply(writes)) {
    std::fprintf(stderr, "bench_stored_builds: cannot store the builds: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
