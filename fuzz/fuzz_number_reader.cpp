// The number reader: whatever the text, a value it gives is finite, inside its bounds and the
// same the C library reads from the whole text; every plain decimal integer in range reads.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/detail/number_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (auto [min, max] : {std::pair{-1e6, 1e6}, {0.0, 1.0}, {-1e300, 1e300}}) {
    if (auto v = readNumber(text, min, max)) {
      FUZZ_CHECK(std::isfinite(*v) && *v >= min && *v <= max);
      char* end = nullptr;
      const double c = std::strtod(text.c_str(), &end);
      FUZZ_CHECK(end == text.c_str() + text.size() && c == *v);
    }
  }
  bool plain = !text.empty();
  for (size_t i = 0; i < text.size() && plain; ++i)
    plain = (text[i] >= '0' && text[i] <= '9') || (i == 0 && text[i] == '-' && text.size() > 1);
  errno = 0;
  char* end = nullptr;
  const long long wide = plain ? std::strtoll(text.c_str(), &end, 10) : 0;
  const bool fits = plain && errno == 0 && wide >= INT_MIN && wide <= INT_MAX;
  auto full = readInt(text, INT_MIN, INT_MAX);
  FUZZ_CHECK(full.has_value() == fits);
  if (full) FUZZ_CHECK(*full == wide);
  if (auto small = readInt(text, -10, 10))
    FUZZ_CHECK(full && *small == *full && *small >= -10 && *small <= 10);
  return 0;
}
