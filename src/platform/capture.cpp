#include "platform/capture.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/atomic_file.h"
#include "platform/png_writer.h"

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
  const std::string png = encodePng(picture);
  if (png.empty()) {
    if (error)
      *error = path + (whole(picture) ? ": cannot encode the picture" : ": no picture to write");
    return false;
  }
  return writeFileAtomically(path, png, error, options);
}

std::shared_ptr<Picture> loadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  return adopt(data, w, h);
}

std::string encodePng(const Picture& picture) { return whole(picture) ? writePng(picture) : ""; }

namespace {

// Each pixel of the result the mean of a factor x factor block of `p` (the rest dropped).
std::shared_ptr<Picture> reduced(const Picture& p, int factor) {
  auto out = std::make_shared<Picture>();
  out->width = p.width / factor;
  out->height = p.height / factor;
  out->rgba.resize(std::size_t(out->width) * std::size_t(out->height) * 4);
  const unsigned area = unsigned(factor * factor);
  for (int y = 0; y < out->height; ++y) {
    for (int x = 0; x < out->width; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      for (int by = 0; by < factor; ++by) {
        const std::uint8_t* row = &p.rgba[(std::size_t(y * factor + by) * std::size_t(p.width) +
                                           std::size_t(x * factor)) *
                                          4];
        for (int bx = 0; bx < factor * 4; ++bx) sum[bx % 4] += row[bx];
      }
      std::uint8_t* px =
          &out->rgba[(std::size_t(y) * std::size_t(out->width) + std::size_t(x)) * 4];
      for (int c = 0; c < 4; ++c) px[c] = std::uint8_t((sum[c] + area / 2) / area);
    }
  }
  return out;
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// stb trusts a chunk's stated length and grows its pixel stream without bound, so a few bytes
// can ask for gigabytes. Every chunk must lie within the bytes, and the pixel data must inflate
// to no more than a w x h picture of the widest pixel format can hold.
bool pixelDataFits(const std::string& bytes, int w, int h) {
  std::string compressed;
  std::size_t at = 8;
  bool ended = false;
  while (!ended && at + 12 <= bytes.size()) {
    const std::size_t length = bigEndian32(bytes, at);
    if (length > bytes.size() - at - 12) return false;
    const std::string_view type(bytes.data() + at + 4, 4);
    if (type == "IDAT") compressed.append(bytes, at + 8, length);
    ended = type == "IEND";
    at += 12 + length;
  }
  if (compressed.empty() || compressed.size() > std::size_t(INT_MAX)) return false;
  // 16-bit RGBA with a filter byte a row, and interlacing's extra filter bytes.
  const std::size_t most = std::size_t(h) * (1 + std::size_t(w) * 8) * 2 + 64;
  if (most >= std::size_t(INT_MAX)) return false;
  std::vector<char> pixels(most + 1);
  const int inflated = stbi_zlib_decode_buffer(pixels.data(), int(pixels.size()), compressed.data(),
                                               int(compressed.size()));
  return inflated >= 0 && std::size_t(inflated) <= most;
}

}  // namespace

std::shared_ptr<Picture> decodePng(const std::string& bytes, const PictureLimits& limits) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() > std::size_t(INT_MAX) || bytes.compare(0, 8, kSignature, 8) != 0)
    return nullptr;  // other formats stb would read are not ours
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = int(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, size, &w, &h, &channels)) return nullptr;
  if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) return nullptr;
  if (!pixelDataFits(bytes, w, h)) return nullptr;
  stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  std::shared_ptr<Picture> picture = adopt(pixels, w, h);
  if (!picture || limits.drawnWidth <= 0 || limits.drawnHeight <= 0) return picture;
  const int factor = std::min(w / limits.drawnWidth, h / limits.drawnHeight);
  return factor >= 2 ? reduced(*picture, factor) : picture;
}

std::shared_ptr<Picture> decodePng(const std::string& bytes, int maxSide) {
  return decodePng(bytes, PictureLimits{.maxWidth = maxSide, .maxHeight = maxSide});
}

}  // namespace tess
