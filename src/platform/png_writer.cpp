#include "platform/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

#include "platform/worker_threads.h"

namespace tess {

namespace {

// Below this many bytes of rows a picture is one band: a thread costs more than it saves.
constexpr std::size_t kBandBytes = 256 * 1024;
constexpr int kMaxBands = 8;

bool opaque(const Picture& p) {
  for (std::size_t i = 3; i < p.rgba.size(); i += 4)
    if (p.rgba[i] != 255) return false;
  return true;
}

void putBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

void putChunk(std::string& out, const char (&type)[5], const std::string& data) {
  putBigEndian(out, std::uint32_t(data.size()));
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  out.append(data);
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  putBigEndian(out, std::uint32_t(crc32(0, bytes, uInt(4 + data.size()))));
}

// One band of rows as the format stores them (a filter byte of 0, then the pixels), deflated
// as raw blocks; all but the last band end on a byte boundary without closing the stream.
struct Band {
  std::string deflated;
  uLong adler = 1;
  std::size_t rawSize = 0;
  bool ok = false;
};

Band compressRows(const Picture& picture, bool rgb, int firstRow, int endRow, bool last) {
  const std::size_t width = std::size_t(picture.width), pixel = rgb ? 3 : 4;
  std::vector<Bytef> raw(std::size_t(endRow - firstRow) * (1 + width * pixel));
  Bytef* to = raw.data();
  for (int y = firstRow; y < endRow; ++y) {
    *to++ = 0;  // no filter: trying filters costs more than it saves on flat UI colours and sky
    const std::uint8_t* from = &picture.rgba[std::size_t(y) * width * 4];
    if (rgb) {
      for (std::size_t x = 0; x < width; ++x, to += 3, from += 4) std::copy(from, from + 3, to);
    } else {
      to = std::copy(from, from + width * 4, to);
    }
  }
  Band band;
  band.rawSize = raw.size();
  band.adler = adler32(1, raw.data(), uInt(raw.size()));
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return band;
  band.deflated.resize(deflateBound(&z, uLong(raw.size())) + 16);
  z.next_in = raw.data();
  z.avail_in = uInt(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
  z.avail_out = uInt(band.deflated.size());
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  band.ok = (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0;
  band.deflated.resize(z.total_out);
  deflateEnd(&z);
  return band;
}

}  // namespace

std::string writePng(const Picture& picture) {
  const std::size_t bytes =
      std::size_t(std::max(picture.width, 0)) * std::size_t(std::max(picture.height, 0)) * 4;
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  return writePngInBands(
      picture, kWorkerThreads ? std::min<int>({cores, kMaxBands, int(bytes / kBandBytes) + 1}) : 1);
}

std::string writePngInBands(const Picture& picture, int bands) {
  const std::size_t w = std::size_t(picture.width), h = std::size_t(picture.height);
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() < w * h * 4) return {};
  const bool rgb = opaque(picture);
  bands = std::clamp(bands, 1, picture.height);

  // Bands of whole rows; the first on this thread, the others beside it.
  std::vector<std::future<Band>> others;
  auto rowOf = [&](int band) { return int(std::int64_t(picture.height) * band / bands); };
  for (int b = 1; b < bands; ++b) {
    // Where no thread can be had the band is compressed here, when it is collected.
    others.push_back(std::async(std::launch::async | std::launch::deferred, compressRows,
                                std::cref(picture), rgb, rowOf(b), rowOf(b + 1), b == bands - 1));
  }
  std::vector<Band> parts;
  parts.push_back(compressRows(picture, rgb, 0, rowOf(1), bands == 1));
  for (auto& f : others) parts.push_back(f.get());

  std::string stream = {char(0x78), char(0x01)};  // deflate, 32 KiB window, fastest
  uLong adler = 1;
  for (const Band& band : parts) {
    if (!band.ok) return {};
    stream += band.deflated;
    adler = adler32_combine(adler, band.adler, z_off_t(band.rawSize));
  }
  putBigEndian(stream, std::uint32_t(adler));

  std::string header;
  putBigEndian(header, std::uint32_t(w));
  putBigEndian(header, std::uint32_t(h));
  // 8 bits a channel, RGB or RGBA, deflate, adaptive filtering (each row's byte), no interlace
  header += {char(8), char(rgb ? 2 : 6), char(0), char(0), char(0)};
  std::string png = "\x89PNG\r\n\x1a\n";
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", stream);
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace tess
