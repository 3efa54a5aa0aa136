// What the renderer adds to a lit scene, read back pixel by pixel: the selection halo, edges
// between items, shadows and the quality switch.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl_fixture.h"
#include "platform/projection.h"

namespace tess::test {
namespace {

int brightness(Rgb c) { return c.r + c.g + c.b; }

class SceneEffects : public GlTest {
 protected:
  static DrawItem itemAt(MeshId mesh, Vec3 p, Color c, bool selected = false) {
    return {mesh, glm::translate(Mat4(1), p), c, selected};
  }
  FrameView scene() const {
    FrameView f = frame();
    f.hasCamera = true;
    return f;
  }
  Vec2 at(const FrameView& f, Vec3 world) const {
    return expectedPixel(f.camera, world, width(), height());
  }
  static Rgb pixel(const Picture& p, Vec2 at) { return pixelAt(p, int(at.x), int(at.y)); }

  const Rgb kSky{51, 102, 153};
};

// A unit box straight ahead: its right silhouette at x = 0.5 on the front face (depth 5.5).
TEST_F(SceneEffects, OnlyTheSelectedItemGetsAHaloAndItsOwnPixelsKeepTheirColour) {
  MeshId box = meshes_.add("box", makeBoxMesh({1, 1, 1}));
  const Vec3 centre{0, 0, 6};
  struct Case {
    const char* name;
    bool selected;
    bool halo;
  };
  const Case cases[] = {{"selected", true, true}, {"not selected", false, false}};
  Rgb inside[2];
  for (int i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    FrameView f = scene();
    f.items.push_back(itemAt(box, centre, {0.2f, 0.3f, 0.9f, 1}, c.selected));
    Picture p = draw(f);
    Vec2 edge = at(f, {0.5f, 0, 5.5f});
    Rgb justOutside = pixel(p, {edge.x + 2, edge.y});
    Rgb farOutside = pixel(p, {edge.x + 30, edge.y});
    EXPECT_TRUE(near(farOutside, kSky)) << farOutside;
    if (c.halo) {
      // The sky is blue; the halo is warm.
      EXPECT_GT(justOutside.r - justOutside.b, 60) << justOutside;
      Rgb touching = pixel(p, {edge.x + 1, edge.y});
      EXPECT_GT(brightness(touching), brightness(kSky) + 150) << "a light core: " << touching;
    } else {
      EXPECT_TRUE(near(justOutside, kSky)) << justOutside;
    }
    inside[i] = pixel(p, at(f, centre - Vec3(0, 0, 0.5f)));
  }
  EXPECT_TRUE(near(inside[0], inside[1])) << inside[0] << " vs " << inside[1];
}

}  // namespace
}  // namespace tess::test
