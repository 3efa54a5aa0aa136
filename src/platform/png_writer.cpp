#include "platform/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

namespace tess {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void noFlush(png_structp) {}

bool opaque(const Picture& p) {
  for (std::size_t i = 3; i < p.rgba.size(); i += 4)
    if (p.rgba[i] != 255) return false;
  return true;
}

}  // namespace

std::string writePng(const Picture& picture) {
  const std::size_t w = std::size_t(picture.width), h = std::size_t(picture.height);
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() < w * h * 4) return {};
  const bool rgb = opaque(picture);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row;  // outlives the jump below
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, append, noFlush);
  png_set_compression_level(png, Z_BEST_SPEED);
  // Rows unfiltered: trying filters costs more than it saves on flat UI colours and sky.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  row.resize(w * (rgb ? 3 : 4));
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* from = &picture.rgba[y * w * 4];
    if (rgb) {
      for (std::size_t x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) row[x * 3 + std::size_t(c)] = from[x * 4 + std::size_t(c)];
    } else {
      std::copy(from, from + w * 4, row.begin());
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace tess
