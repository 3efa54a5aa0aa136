// A stored build picture, whatever the store holds: the text reads back only as the text its
// bytes encode to, and the bytes decode to nothing or to a whole picture of a size we show.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/saves/build_pictures.h"
#include "platform/capture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  constexpr int kMaxSide = 64;  // small, so that the run is spent on headers, not pixels
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (auto bytes = saves::fromBase64(input)) FUZZ_CHECK(saves::toBase64(*bytes) == input);
  FUZZ_CHECK(saves::fromBase64(saves::toBase64(input)) == input);
  if (auto picture = decodePng(input, kMaxSide)) {
    FUZZ_CHECK(picture->width > 0 && picture->width <= kMaxSide);
    FUZZ_CHECK(picture->height > 0 && picture->height <= kMaxSide);
    FUZZ_CHECK(picture->rgba.size() == std::size_t(picture->width * picture->height * 4));
    FUZZ_CHECK(decodePng(encodePng(*picture), kMaxSide)->rgba == picture->rgba);
  }
  return 0;
}
