// The page's PNG writer: stb's encoder, as the browser build has no libpng. Same promise as
// the desktop's (platform/png_writer.h); rows unfiltered, as stb's trials of every filter
// double the time for flat UI colours.
#include <stb_image_write.h>

#include "platform/png_writer.h"

namespace tess {

std::string writePng(const Picture& picture) {
  const std::size_t w = std::size_t(picture.width), h = std::size_t(picture.height);
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() < w * h * 4) return {};
  std::string out;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
  };
  stbi_write_force_png_filter = 0;
  if (!stbi_write_png_to_func(append, &out, picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4)) {
    return {};
  }
  return out;
}

}  // namespace tess
