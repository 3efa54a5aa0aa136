#include "platform/capture.h"

#include "engine/atomic_file.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace tess {

Picture captureFrame(int width, int height) {
  Picture p;
  if (width <= 0 || height <= 0) return p;
  p.width = width;
  p.height = height;
  const std::size_t row = std::size_t(width) * 4;
  std::vector<std::uint8_t> bottomUp(row * std::size_t(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  p.rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(&p.rgba[std::size_t(y) * row], &bottomUp[std::size_t(height - 1 - y) * row], row);
  }
  // Blended UI and translucent bricks leave partial alpha in the buffer; the screen is opaque.
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

namespace {

bool whole(const Picture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.rgba.size() >= std::size_t(picture.width) * std::size_t(picture.height) * 4;
}

std::shared_ptr<Picture> adopt(stbi_uc* data, int w, int h) {
  if (!data) return nullptr;
  auto p = std::make_shared<Picture>();
  p->width = w;
  p->height = h;
  p->rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(data);
  return p;
}

}  // namespace

bool savePng(const std::string& path, const Picture& picture, std::string* error,
             const AtomicFileOptions& options) {
  if (!whole(picture)) {
    if (error) *error = path + ": no picture to write";
    return false;
  }
  AtomicFile file;
  if (file.open(path, options)) {
    // Rows unfiltered: half the time of trying every filter on each row (a screenshot is the
    // last step of a picture run's start), and a file about as small for flat UI colours.
    stbi_write_force_png_filter = 0;
    auto append = [](void* context, void* data, int size) {
      static_cast<AtomicFile*>(context)->write(data, std::size_t(size));
    };
    const bool encoded = stbi_write_png_to_func(append, &file, picture.width, picture.height, 4,
                                                picture.rgba.data(), picture.width * 4) != 0;
    if (file.ok() && encoded && file.commit()) return true;
  }
  if (error) *error = file.ok() ? path + ": cannot encode the picture" : file.error();
  return false;
}

std::shared_ptr<Picture> loadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  return adopt(data, w, h);
}

std::string encodePng(const Picture& picture) {
  if (!whole(picture)) return {};
  std::string out;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
  };
  if (!stbi_write_png_to_func(append, &out, picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4)) {
    return {};
  }
  return out;
}

std::shared_ptr<Picture> decodePng(const std::string& bytes, int maxSide) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() > std::size_t(INT_MAX) || bytes.compare(0, 8, kSignature, 8) != 0)
    return nullptr;  // other formats stb would read are not ours
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = int(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, size, &w, &h, &channels)) return nullptr;
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return nullptr;
  stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  return adopt(pixels, w, h);
}

}  // namespace tess
