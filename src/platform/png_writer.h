// PNG encoding at zlib's fastest level, rows unfiltered: a screenshot is the last step of a
// picture run's start, and a build's picture is made at each save. A large picture is
// compressed in bands on several threads at once, the bands joined into the one zlib stream
// the format wants (each band starts afresh, so the file is a little larger).
#pragma once

#include <string>

#include "platform/capture.h"

namespace tess {

// The picture as PNG bytes ("" for an empty or short picture, or when the encoder fails). A
// picture whose every pixel is opaque is written without its alpha channel.
std::string writePng(const Picture& picture);

// The same with the rows compressed in `bands` parts side by side (clamped to 1..rows); the
// desktop's writePng chooses the count by the picture's size and the machine's cores.
std::string writePngInBands(const Picture& picture, int bands);

}  // namespace tess
