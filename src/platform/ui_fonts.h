// DejaVu Sans (regular and bold) at a ladder of pixel sizes in the UI's font atlas; a text is
// drawn with the nearest size at or above the one asked for, scaled down to it exactly.
#pragma once

#include <imgui.h>

#include <array>

namespace tess {

class UiFonts {
 public:
  static constexpr std::array<float, 7> kSizes = {14, 18, 24, 32, 44, 60, 84};

  // Adds the fonts to the atlas (before the GL backend builds the atlas texture). Falls back
  // to ImGui's built-in font when the DejaVu files are missing.
  void load(ImFontAtlas& atlas);
  ImFont* pick(float pixelSize, bool bold) const;

 private:
  std::array<ImFont*, kSizes.size()> regular_{}, bold_{};
};

}  // namespace tess
