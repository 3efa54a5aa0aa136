/*
 * Turns a complete text into a number within an inclusive range, or gives nothing, independent of
 * locale.
 */
#include "engine/number_reader.h"

#include <charconv>
#include <cmath>

namespace tess {

std::optional<double> readNumber(std::string_view text, double min, double max) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // from_chars accepts "inf" and "nan", and NaN would pass both range comparisons below, hence the
  // finite check.
  if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<int> readInt(std::string_view text, int min, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // "3.5" stops at the point, so it is refused, not cut to 3.
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace tess
