// Reads numbers from outside (automation words, command-line options, operation arguments,
// labels): the whole text must be one number, finite and inside the given bounds, or there
// is no value. The one place a text becomes a number.
#pragma once

#include <optional>
#include <string_view>

namespace tess {

// A decimal number ("2", "-0.5", "1e3"); no infinities, NaN, hex or leading '+'.
std::optional<double> readNumber(std::string_view text, double min, double max);
// A decimal integer with optional '-', within [min, max].
std::optional<int> readInt(std::string_view text, int min, int max);

}  // namespace tess
