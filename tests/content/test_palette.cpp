/*
 * Checks the build colours and the ground colours for their names, range, order and how easily
 * they are told apart. Each entry is read from its list and again through the lookups by number or
 * name, which must agree. Order is judged by luminance and difference by plain distance in colour
 * space, both computed here rather than taken from the palette code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/palette.h"

namespace tess::content {
namespace {

// Relative luminance of an sRGB colour. Channels are made linear before weighting, because stored
// values are not proportional to light: 0.5 becomes about 0.21. Green weighs most, so equal
// channel values do not mean equal brightness.
float luminance(const Color& c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Straight-line distance between stored channel values, ignoring alpha. Black to white is about
// 1.73, so the limit of 0.1 used below is small but visible.
float distance(const Color& a, const Color& b) {
  return glm::length(Vec3{a.r - b.r, a.g - b.g, a.b - b.b});
}

bool opaqueInRange(const Color& c) {
  // Alpha is compared exactly, so only a true 1 passes.
  return c.a == 1.f && std::min({c.r, c.g, c.b}) >= 0.f && std::max({c.r, c.g, c.b}) <= 1.f;
}

TEST(Palette, TwentyNineClearlyDifferentColoursLightToDark) {
  const auto& palette = paletteColors();
  ASSERT_EQ(palette.size(), std::size_t(kPaletteSize));
  for (int n = 0; n < kPaletteSize; ++n) {
    const NamedColor& c = palette[std::size_t(n)];
    EXPECT_EQ(c.name, "Material" + std::to_string(n));
    EXPECT_FALSE(c.label.empty());
    EXPECT_TRUE(opaqueInRange(c.color)) << c.name;
    EXPECT_EQ(paletteColor(n), c.color);
    EXPECT_EQ(namedColor(c.name), c.color);
    if (n > 0) {
      // Equal luminance is allowed; only a colour lighter than its predecessor fails.
      EXPECT_LE(luminance(c.color), luminance(palette[std::size_t(n) - 1].color)) << c.name;
    }
    // Comparing with earlier entries only takes each pair once.
    for (int m = 0; m < n; ++m) {
      EXPECT_GT(distance(c.color, palette[std::size_t(m)].color), 0.1f)
          << c.name << " vs " << palette[std::size_t(m)].name;
    }
  }
  // The lookup reports a number outside the range as empty instead of clamping it.
  EXPECT_FALSE(paletteColor(-1).has_value());
  EXPECT_FALSE(paletteColor(kPaletteSize).has_value());

  const Color first = palette[0].color;
  EXPECT_GT(std::min({first.r, first.g, first.b}), 0.85f) << "Material0 is light";
  EXPECT_LT(std::max({first.r, first.g, first.b}) - std::min({first.r, first.g, first.b}), 0.05f)
      << "Material0 is neutral";
}

TEST(Palette, SevenGroundMaterialsAndTheSceneDefaults) {
  const char* names[] = {"GroundMaterialBlack", "GroundMaterialGray", "GroundMaterialWhite",
                         "GroundMaterialRed",   "GroundMaterialBlue", "GroundMaterialGreen",
                         "GroundMaterialYellow"};
  const auto& ground = groundMaterials();
  ASSERT_EQ(ground.size(), std::size(names));
  for (std::size_t i = 0; i < ground.size(); ++i) {
    EXPECT_EQ(ground[i].name, names[i]);
    EXPECT_TRUE(opaqueInRange(ground[i].color)) << names[i];
    // Ground colours share the by-name lookup with the build colours, so no name may mean both.
    EXPECT_EQ(namedColor(names[i]), ground[i].color);
  }
  // Black to white, and the hues where their names say.
  EXPECT_LT(luminance(ground[0].color), luminance(ground[1].color));
  EXPECT_LT(luminance(ground[1].color), luminance(ground[2].color));
  EXPECT_GT(ground[3].color.r, std::max(ground[3].color.g, ground[3].color.b));
  EXPECT_GT(ground[4].color.b, std::max(ground[4].color.r, ground[4].color.g));
  EXPECT_GT(ground[5].color.g, std::max(ground[5].color.r, ground[5].color.b));
  // Yellow is red and green together, so the weaker of the two must still exceed blue.
  EXPECT_GT(std::min(ground[6].color.r, ground[6].color.g), ground[6].color.b);
  // Build colours end at Material28, so this is the first name past the end.
  EXPECT_FALSE(namedColor("Material29").has_value());

  EXPECT_TRUE(opaqueInRange(kDefaultGroundColor));
  EXPECT_TRUE(opaqueInRange(kDefaultSkyColor));
  EXPECT_GT(kDefaultSkyColor.b, std::max(kDefaultSkyColor.r, kDefaultSkyColor.g));
}

}  // namespace
}  // namespace tess::content
