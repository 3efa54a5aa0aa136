/*
 * Turns the texts a frame draws into the set of font faces and glyphs the atlas must hold, and
 * builds that atlas. want() collects sizes, weights and code points and sets dirty_, which stays
 * set until rebuild() has put the whole collection into the atlas. pick() then reads only what the
 * last rebuild left in fonts_, so a face noted since then is not found until the next one.
 */
#include "platform/ui_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace tess {
namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::size_t kMaxSeenTexts = 4096;  // changing texts (counters) must not pile up
constexpr std::size_t kMaxFaces = 24;        // resizing the window scales every size

std::vector<char> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "platform: font %s is missing; using the built-in font\n", path);
    return {};
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes UTF-8 leniently: a broken sequence counts as one replacement character.
template <class Fn>
void forEachCodepoint(const std::string& s, Fn fn) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes, -1 for a byte that cannot
    // lead. For C3 A9, C3 gives 1 and the bits 3, then A9 adds 0x29: (3 << 6) | 0x29 = 0xE9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 7);
    bool ok = extra >= 0 && i + std::size_t(std::max(extra, 0)) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(s[i + std::size_t(k)]);
      ok = (next >> 6) == 2;
      cp = (cp << 6) | (next & 0x3F);
    }
    fn(ok ? cp : 0xFFFDu);
    // After a broken sequence only one byte is skipped, so a valid character right behind it is
    // still decoded.
    i += ok ? std::size_t(extra) + 1 : 1;
  }
}

}  // namespace

UiFonts::UiFonts() : regular_(readFile(kRegularPath)), bold_(readFile(kBoldPath)) {
  for (char32_t c = 0x20; c < 0x7F; ++c) glyphs_.set(c);
  glyphs_.set(0xFFFD);
}

// Rounds up, but forgives float noise: 18.005 stays 18 while 18.2 becomes 19. No face is smaller
// than 6.
int UiFonts::pixels(float size) { return std::max(6, int(std::ceil(size - 0.01f))); }

void UiFonts::wantText(const std::string& text) {
  if (seenTexts_.count(text)) return;
  // Forgetting the texts costs only decoding them again, since their glyphs stay set in glyphs_.
  if (seenTexts_.size() >= kMaxSeenTexts) seenTexts_.clear();
  seenTexts_.insert(text);
  forEachCodepoint(text, [&](std::uint32_t cp) {
    if (cp >= glyphs_.size() || cp < 0x20 || glyphs_.test(cp)) return;
    glyphs_.set(cp);
    dirty_ = true;
  });
}

bool UiFonts::want(const std::vector<UIDraw>& ui) {
  if (faces_.size() > kMaxFaces) {
    faces_.clear();  // keep what this frame draws
    dirty_ = true;
  }
  for (const UIDraw& d : ui) {
    if (d.kind != UIDraw::Kind::Text || d.text.empty()) continue;
    Face face{pixels(d.fontSize > 0 ? d.fontSize : 18.f), d.bold};
    if (faces_.insert(face).second) dirty_ = true;
    wantText(d.text);
  }
  return dirty_;
}

void UiFonts::rebuild(ImFontAtlas& atlas) {
  atlas.Clear();
  // Clearing the atlas destroys its fonts, so the pointers to them must go too.
  fonts_.clear();
  ranges_.clear();
  // Runs of wanted glyphs as ImGui's zero-ended list of inclusive ranges.
  for (std::size_t c = 1; c < glyphs_.size(); ++c) {
    if (!glyphs_.test(c)) continue;
    std::size_t last = c;
    while (last + 1 < glyphs_.size() && glyphs_.test(last + 1)) ++last;
    ranges_.push_back(ImWchar(c));
    ranges_.push_back(ImWchar(last));
    // The loop's increment then continues behind the run: with only A, B and D wanted, the list is
    // A, B, D, D, 0.
    c = last;
  }
  ranges_.push_back(0);
  for (const Face& face : faces_) {
    const std::vector<char>& data = face.second ? bold_ : regular_;
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.SizePixels = float(face.first);
    config.FontDataOwnedByAtlas = false;  // the bytes stay ours across rebuilds
    ImFont* font =
        data.empty() ? atlas.AddFontDefault(&config)
                     : atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), int(data.size()),
                                                  float(face.first), &config, ranges_.data());
    fonts_[face] = font;
  }
  if (fonts_.empty()) atlas.AddFontDefault();
  atlas.Build();
  // The texture's pixels too, here (perhaps on a worker) rather than when they are uploaded.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  dirty_ = false;
}

ImFont* UiFonts::pick(float pixelSize, bool bold) const {
  if (fonts_.empty()) return nullptr;
  // Faces sort by size, then regular before bold, so starting at {size, false} covers both weights
  // of that size. With 18 regular and 24 bold built, a bold 18 gets the 24.
  for (auto it = fonts_.lower_bound({pixels(pixelSize), false}); it != fonts_.end(); ++it) {
    if (it->first.second == bold) return it->second;
  }
  // No larger face of this weight: the largest of it, else any face.
  for (auto r = fonts_.rbegin(); r != fonts_.rend(); ++r) {
    if (r->first.second == bold) return r->second;
  }
  return fonts_.begin()->second;
}

}  // namespace tess
