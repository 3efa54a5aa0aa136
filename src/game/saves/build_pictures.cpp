/*
 * Renders the current frame to a PNG and keeps it as base64 text, and later turns the text stored
 * for a build name back into a picture. On the way in, renderBuildPicture passes the PNG bytes to
 * toBase64 and returns the text for its caller to store. On the way out, storedBuildPicture reads
 * the text under pictureKey, has storedPictureSize check the header, and only then decodes the
 * whole. Failures end as an empty string or a null pointer, so callers need no exception handling
 * for a picture that cannot be drawn or decoded.
 */
#include "game/saves/build_pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

#include "engine/runtime.h"
#include "engine/services.h"

namespace tess {

namespace saves {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time as the inverse of kAlphabet: 'A' gives 0, '/' gives 63, and a byte outside
// the alphabet, '=' included, gives -1.
constexpr std::array<int, 256> decodingTable() {
  std::array<int, 256> t{};
  for (int& v : t) v = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) t[std::uint8_t(kAlphabet[i])] = int(i);
  return t;
}
constexpr std::array<int, 256> kDecoding = decodingTable();

}  // namespace

std::string pictureKey(std::string_view buildName) {
  return std::string(kPictureKeyPrefix) + std::string(buildName);
}

// Three bytes become four characters of 6 bits each; a short last group is filled with zero bits
// and '='. The single byte "M" (0x4D) gives the digits 19 and 16, so "TQ==".
std::string toBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // Through uint8_t first, because a plain char may be signed and a byte of 0x80 or more would
    // otherwise spread ones over the upper bits.
    std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (n > 1) v |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    if (n > 2) v |= std::uint32_t(std::uint8_t(bytes[i + 2]));
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(n > 1 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back(n > 2 ? kAlphabet[v & 63] : '=');
  }
  return out;
}

std::optional<std::string> fromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only as the third or fourth character of the final group. Anywhere else '='
      // falls through to the table, whose -1 refuses the text.
      if (c == '=' && last && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      const int d = kDecoding[std::uint8_t(c)];
      if (d < 0 || pad > 0) return std::nullopt;  // a digit after padding is not ours
      v = (v << 6) | std::uint32_t(d);
    }
    // Bits below the last byte must be zero, so that one picture has exactly one text.
    if ((pad == 1 && (v & 0xFF)) || (pad == 2 && (v & 0xFFFF))) return std::nullopt;
    out.push_back(char((v >> 16) & 0xFF));
    if (pad < 2) out.push_back(char((v >> 8) & 0xFF));
    if (pad < 1) out.push_back(char(v & 0xFF));
  }
  return out;
}

std::optional<PictureSize> storedPictureSize(std::string_view text) {
  // The signature (8 bytes), the header chunk's length and type (8), its width and height
  // (8): 24 bytes, the first 32 characters.
  constexpr std::size_t kHeaderCharacters = 32;
  if (text.size() < kHeaderCharacters) return std::nullopt;
  const std::optional<std::string> head = fromBase64(text.substr(0, kHeaderCharacters));
  // The length 16 is spelled out because the literal holds zero bytes, at which a view made from
  // the bare literal would end.
  if (!head || head->compare(0, 16, std::string_view("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)) != 0)
    return std::nullopt;
  auto bigEndian = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | std::uint8_t((*head)[at + i]);
    return v;
  };
  const std::uint32_t width = bigEndian(16), height = bigEndian(20);
  // Larger values would not fit the int fields of PictureSize.
  if (width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return PictureSize{int(width), int(height)};
}

}  // namespace saves

std::string renderBuildPicture(Runtime& rt) {
  BuildPictures* pictures = rt.services().pictures.get();
  if (!pictures || !pictures->draws()) return {};
  try {
    FrameView view = rt.frameView();
    view.ui.clear();
    for (DrawItem& item : view.items) item.selected = false;
    const std::string png =
        pictures->renderPng(view, rt.meshes(), saves::kPictureWidth, saves::kPictureHeight);
    return png.empty() ? std::string() : saves::toBase64(png);
  } catch (const std::exception&) {
    return {};  // a build without a picture is still a whole build
  }
}

std::shared_ptr<const Picture> storedBuildPicture(Runtime& rt, std::string_view buildName,
                                                  saves::PictureSize drawn) {
  BuildPictures* pictures = rt.services().pictures.get();
  if (!pictures) return nullptr;
  // A text shorter than the 32 header characters, the empty one included, ends at the size check
  // below.
  const std::string text = rt.settings().getText(saves::pictureKey(buildName));
  // Larger than the game writes: not ours, and not worth its memory.
  const std::optional<saves::PictureSize> size = saves::storedPictureSize(text);
  if (!size || size->width > saves::kPictureWidth || size->height > saves::kPictureHeight)
    return nullptr;
  // The size check decoded only the start, so the rest of the text can still be refused here.
  const std::optional<std::string> png = saves::fromBase64(text);
  if (!png) return nullptr;
  try {
    return pictures->decodePng(*png, {.maxWidth = saves::kPictureWidth,
                                      .maxHeight = saves::kPictureHeight,
                                      .drawnWidth = drawn.width,
                                      .drawnHeight = drawn.height});
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace tess
