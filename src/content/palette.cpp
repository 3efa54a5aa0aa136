/*
 * Holds the brick palette and the ground colours as two lists, each built on first use, and finds
 * colours by palette number or by name. A row's position is its palette number: paletteColor and
 * the material array in game_content.cpp both index by it, so moving a row changes which colour a
 * number means.
 */
#include "content/palette.h"

namespace tess::content {
namespace {

Color rgb(int r, int g, int b) { return Color::bytes(r, g, b, 255); }

// Ordered by luminance, lightest first, so the palette panel reads light to dark.
std::vector<NamedColor> buildPalette() {
  // The number in each name must equal the row's position, so that paletteColor(3) and
  // namedColor("Material3") both give (250, 200, 10). Adding or removing rows must go together
  // with kPaletteSize.
  return {
      {"Material0", "White", rgb(242, 243, 242)},
      {"Material1", "Cream", rgb(252, 236, 180)},
      {"Material2", "Light Aqua", rgb(170, 222, 214)},
      {"Material3", "Bright Yellow", rgb(250, 200, 10)},
      {"Material4", "Light Pink", rgb(246, 190, 206)},
      {"Material5", "Lime", rgb(187, 215, 40)},
      {"Material6", "Tan", rgb(222, 198, 150)},
      {"Material7", "Light Blue", rgb(160, 196, 232)},
      {"Material8", "Lavender", rgb(200, 170, 222)},
      {"Material9", "Bright Orange", rgb(250, 150, 30)},
      {"Material10", "Light Gray", rgb(165, 168, 170)},
      {"Material11", "Bright Green", rgb(70, 175, 72)},
      {"Material12", "Azure", rgb(40, 165, 200)},
      {"Material13", "Nougat", rgb(200, 135, 80)},
      {"Material14", "Coral", rgb(240, 100, 85)},
      {"Material15", "Sand Green", rgb(120, 150, 120)},
      {"Material16", "Bright Pink", rgb(225, 95, 165)},
      {"Material17", "Medium Blue", rgb(85, 140, 215)},
      {"Material18", "Dark Orange", rgb(190, 90, 20)},
      {"Material19", "Gray", rgb(110, 112, 112)},
      {"Material20", "Green", rgb(30, 125, 60)},
      {"Material21", "Red", rgb(200, 30, 20)},
      {"Material22", "Blue", rgb(10, 85, 185)},
      {"Material23", "Magenta", rgb(150, 30, 120)},
      {"Material24", "Purple", rgb(95, 60, 160)},
      {"Material25", "Brown", rgb(105, 60, 35)},
      {"Material26", "Dark Red", rgb(120, 20, 25)},
      {"Material27", "Dark Blue", rgb(20, 50, 100)},
      {"Material28", "Black", rgb(30, 32, 36)},
  };
}

std::vector<NamedColor> buildGround() {
  return {
      {"GroundMaterialBlack", "Black", rgb(48, 48, 52)},
      {"GroundMaterialGray", "Gray", rgb(128, 130, 132)},
      {"GroundMaterialWhite", "White", rgb(228, 228, 222)},
      {"GroundMaterialRed", "Red", rgb(176, 72, 64)},
      {"GroundMaterialBlue", "Blue", rgb(72, 110, 168)},
      {"GroundMaterialGreen", "Green", rgb(96, 146, 80)},
      {"GroundMaterialYellow", "Yellow", rgb(218, 186, 88)},
  };
}

}  // namespace

const std::vector<NamedColor>& paletteColors() {
  // A local static is initialised once, even with several threads calling, and the returned
  // reference stays valid until the program exits.
  static const std::vector<NamedColor> palette = buildPalette();
  return palette;
}

std::optional<Color> paletteColor(int n) {
  // Tested before the cast below, which would turn -1 into a huge index. Valid numbers run from 0
  // to kPaletteSize - 1.
  if (n < 0 || n >= kPaletteSize) return std::nullopt;
  return paletteColors()[std::size_t(n)].color;
}

const std::vector<NamedColor>& groundMaterials() {
  static const std::vector<NamedColor> ground = buildGround();
  return ground;
}

// Matches the exact, case-sensitive material name, such as "Material21", not the label "Red".
// Labels would be ambiguous, since "Black", "Red" and others occur in both lists. The palette is
// searched first, but the "GroundMaterial" prefix keeps the names of the two lists apart.
std::optional<Color> namedColor(std::string_view name) {
  for (const auto* list : {&paletteColors(), &groundMaterials()}) {
    for (const NamedColor& c : *list) {
      if (c.name == name) return c.color;
    }
  }
  return std::nullopt;
}

}  // namespace tess::content
