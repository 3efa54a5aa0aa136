// The saved-build reader: whatever the text, what it reads is finite, and what it read
// writes back to a text that reads the same and writes back unchanged.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "game/saves/build_text.h"

namespace {

bool finite(const tess::Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

bool finite(tess::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The build written back; false when a record cannot be stored (its name holds a separator).
bool write(const tess::saves::ParsedBuild& b, std::string* out) {
  try {
    *out = tess::saves::headerText(*b.sky, *b.ground);
    for (const auto& r : b.bricks) tess::saves::appendRecord(*out, r);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess::saves;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ParsedBuild b = parse(text);
  if (b.sky) FUZZ_CHECK(finite(*b.sky));
  if (b.ground) FUZZ_CHECK(finite(*b.ground));
  for (const BrickRecord& r : b.bricks)
    FUZZ_CHECK(finite(r.position) && finite(r.angles) && finite(r.color));
  if (!b.complete() || !b.sky || !b.ground) return 0;

  std::string once;
  if (!write(b, &once)) return 0;
  const ParsedBuild again = parse(once);
  FUZZ_CHECK(again.complete());
  FUZZ_CHECK(again.bricks.size() == b.bricks.size());
  for (std::size_t i = 0; i < b.bricks.size(); ++i)
    FUZZ_CHECK(again.bricks[i].name == b.bricks[i].name);
  std::string twice;
  FUZZ_CHECK(write(again, &twice));
  FUZZ_CHECK(twice == once);  // seven digits written and read back are a fixed point
  return 0;
}
