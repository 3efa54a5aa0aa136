// The LDraw model reader: whatever the file, it reads or refuses without a crash, and what it
// keeps is a build the game can hold: known kinds, finite places inside the fences, quarter
// turns, colours in 0..1.
#include <cmath>
#include <cstdint>
#include <string>

#include "content/brick_catalogue.h"
#include "content/export/ldraw_import.h"
#include "content/scenes/main_scene_borders.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const PlayArea area = mainScenePlayArea();
  content::LDrawImport m;
  std::string error;
  if (!content::readLDraw(text, area, &m, &error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const saves::BrickRecord& b : m.bricks) {
    FUZZ_CHECK(b.name.size() > 7 && b.name.ends_with("(Clone)"));
    FUZZ_CHECK(content::findBrickKindByName(b.name.substr(0, b.name.size() - 7)) != nullptr);
    FUZZ_CHECK(std::isfinite(b.position.x) && std::isfinite(b.position.y) &&
               std::isfinite(b.position.z));
    FUZZ_CHECK(b.position.x >= area.minX && b.position.x <= area.maxX);
    FUZZ_CHECK(b.position.z >= area.minZ && b.position.z <= area.maxZ);
    FUZZ_CHECK(b.position.y >= 0);
    FUZZ_CHECK(b.angles.x == 0 && b.angles.z == 0 && std::fmod(b.angles.y, 90.f) == 0);
    for (float c : {b.color.r, b.color.g, b.color.b}) FUZZ_CHECK(c >= 0 && c <= 1);
  }
  return 0;
}
