// The app's icon, drawn by our own code: a 2x4 brick in three-quarter view on a rounded
// sky-blue tile, rasterised on the CPU (no window or GL needed), so the build makes the
// installed icons and the window shows the same picture.
#pragma once

#include <cstdint>
#include <vector>

namespace tess::content {

struct IconImage {
  int size = 0;                    // width and height in pixels
  std::vector<std::uint8_t> rgba;  // rows top to bottom, straight alpha
};

IconImage renderAppIcon(int size);

}  // namespace tess::content
