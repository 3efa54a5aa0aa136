#include "platform/ui_fonts.h"

#include <cstdio>
#include <filesystem>

namespace tess {
namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Latin with the extended letters of the game's texts (Turkish among them), dashes, quotes,
// bullets and the ellipsis; arrows, shapes and a few symbols for the controls' labels.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC,
                                    0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF,
                                    0};

void loadFamily(ImFontAtlas& atlas, const char* path,
                std::array<ImFont*, UiFonts::kSizes.size()>& out) {
  bool present = std::filesystem::exists(path);
  if (!present)
    std::fprintf(stderr, "platform: font %s is missing; using the built-in font\n", path);
  for (std::size_t i = 0; i < UiFonts::kSizes.size(); ++i) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.SizePixels = UiFonts::kSizes[i];
    out[i] = present ? atlas.AddFontFromFileTTF(path, UiFonts::kSizes[i], &config, kGlyphRanges)
                     : atlas.AddFontDefault(&config);
  }
}

}  // namespace

void UiFonts::load(ImFontAtlas& atlas) {
  loadFamily(atlas, kRegularPath, regular_);
  loadFamily(atlas, kBoldPath, bold_);
}

ImFont* UiFonts::pick(float pixelSize, bool bold) const {
  const auto& family = bold ? bold_ : regular_;
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    if (kSizes[i] >= pixelSize) return family[i];
  }
  return family.back();
}

}  // namespace tess
