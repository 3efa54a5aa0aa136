// The app icon drawn by our own code: a brick on a rounded tile, at any size asked for.
#include <gtest/gtest.h>

#include "content/app_icon.h"

namespace tess::content {
namespace {

struct Px {
  int r, g, b, a;
};

Px at(const IconImage& icon, float fx, float fy) {
  int x = int(fx * float(icon.size)), y = int(fy * float(icon.size));
  const std::uint8_t* p = &icon.rgba[std::size_t((y * icon.size + x) * 4)];
  return {p[0], p[1], p[2], p[3]};
}

TEST(AppIcon, ABrickOnARoundedTileWithClearCornersAtEverySize) {
  for (int size : {256, 64, 48}) {
    IconImage icon = renderAppIcon(size);
    ASSERT_EQ(icon.size, size);
    ASSERT_EQ(icon.rgba.size(), std::size_t(size * size * 4));
    // The corners outside the rounded tile are clear; the tile's edge is opaque.
    for (auto [x, y] : {std::pair{0.01f, 0.01f}, {0.99f, 0.01f}, {0.01f, 0.99f}, {0.99f, 0.99f}})
      EXPECT_EQ(at(icon, x, y).a, 0) << size;
    Px edge = at(icon, 0.5f, 0.06f);
    EXPECT_EQ(edge.a, 255) << size;
    EXPECT_GT(edge.b, edge.r) << size;  // the blue tile
    // The middle shows the orange brick: red above green above blue.
    Px mid = at(icon, 0.5f, 0.5f);
    EXPECT_EQ(mid.a, 255) << size;
    EXPECT_GT(mid.r, mid.g) << size;
    EXPECT_GT(mid.g, mid.b) << size;
  }
  EXPECT_EQ(renderAppIcon(0).size, 0);
}

}  // namespace
}  // namespace tess::content
