// Stored builds for the whole-process measures, written with the game's own build writer into
// a data folder's store as a save would leave them: "Build 1", "Build 2", ... one for each
// size asked for, in that order, listed in "SavedScenes".
//
//   bench_stored_builds DIR N [N ...]
//
// A build is laid as a player stacks one: layer on layer over the plate, each layer of slots
// four cells by two holding one brick-high brick of a mixed kind and colour (200 a layer).
#include <cstdio>
#include <string>
#include <vector>

#include "content/brick_catalogue.h"
#include "content/palette.h"
#include "engine/detail/number_reader.h"
#include "engine/settings.h"
#include "game/saves/build_text.h"
#include "game/surroundings/ground_plate.h"

namespace tess {
namespace {

std::string buildOf(int bricks) {
  std::vector<const content::BrickKind*> kinds;
  for (const content::BrickKind& k : content::brickKinds())
    if (k.bodyHeight == content::kBrickHeight && k.cellsX <= 4 && k.cellsZ <= 2) kinds.push_back(&k);
  constexpr int kSlotsX = 10, kSlotsZ = 20;
  constexpr float kCell = plate::kStudPitch;
  std::string text = saves::headerText(content::kDefaultSkyColor, content::kDefaultGroundColor);
  for (int i = 0; i < bricks; ++i) {
    const content::BrickKind& k = *kinds[std::size_t(i * 7) % kinds.size()];
    const int slot = i % (kSlotsX * kSlotsZ), layer = i / (kSlotsX * kSlotsZ);
    const Vec3 at{plate::kMinX + kCell * (4.f * float(slot % kSlotsX) + 0.5f * float(k.cellsX)),
                  content::kBrickHeight * float(layer),
                  plate::kMinZ + kCell * (2.f * float(slot / kSlotsX) + 0.5f * float(k.cellsZ))};
    const Color colour = *content::paletteColor(i % content::kPaletteSize);
    saves::appendRecord(text, {std::string(k.templateName) + "(Clone)", at, Vec3(0), colour});
  }
  return text;
}

}  // namespace
}  // namespace tess

int main(int argc, char** argv) {
  using namespace tess;
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_stored_builds DIR N [N ...]\n");
    return 2;
  }
  std::vector<SettingsWrite> writes;
  std::string list;
  for (int a = 2; a < argc; ++a) {
    auto bricks = readInt(argv[a], 0, 1000000);
    if (!bricks) {
      std::fprintf(stderr, "bench_stored_builds: %s is not a number of bricks\n", argv[a]);
      return 2;
    }
    const std::string name = saves::buildName(a - 1);
    writes.push_back({name, buildOf(*bricks)});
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
