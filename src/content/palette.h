// Named colours a scene editor would hold as materials: the 29-colour brick palette
// (Material0..Material28, light to dark), the seven ground materials and the defaults of
// the build scene's ground and sky.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "game/buildscene/catalogue_size.h"

namespace tess::content {

struct NamedColor {
  std::string_view name;   // "Material3", "GroundMaterialRed", ...
  std::string_view label;  // plain colour name for the UI and headless output
  Color color;
};

inline constexpr int kPaletteSize = kPaletteColours;

// Index n is "Material<n>"; Material0 is the neutral light default.
const std::vector<NamedColor>& paletteColors();
// Colour number n, or nothing outside 0..28.
std::optional<Color> paletteColor(int n);

// GroundMaterialBlack, Gray, White, Red, Blue, Green, Yellow in that order.
const std::vector<NamedColor>& groundMaterials();

// Any palette or ground material by its name.
std::optional<Color> namedColor(std::string_view name);

// The ground plate's tile colour and the sky's colour when a build scene opens.
inline constexpr Color kDefaultGroundColor{0.416f, 0.608f, 0.345f, 1};  // muted grass green
inline constexpr Color kDefaultSkyColor{0.627f, 0.784f, 0.922f, 1};     // soft blue

}  // namespace tess::content
