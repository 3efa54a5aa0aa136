// Which links the game may hand to the system's browser: http:// and https:// URLs with a
// host and no whitespace or control characters. Anything else (file:, javascript:, a bare
// command) is refused.
#pragma once

#include <string_view>

namespace tess {

bool isWebLink(std::string_view url);

}  // namespace tess
