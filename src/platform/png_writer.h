// PNG encoding with libpng at its fastest compression: a screenshot is the last step of a
// picture run's start, and a build's picture is made at each save; zlib's quickest level
// makes a file a little larger in a tenth of the time of a thorough one.
#pragma once

#include <string>

#include "platform/capture.h"

namespace tess {

// The picture as PNG bytes ("" for an empty or short picture, or when libpng fails). A
// picture whose every pixel is opaque is written without its alpha channel.
std::string writePng(const Picture& picture);

}  // namespace tess
