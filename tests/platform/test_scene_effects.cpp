// What the renderer adds to a lit scene, read back pixel by pixel: the selection halo, edges
// between items, shadows and the quality switch.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/draw_pacer.h"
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

// A white plate with its top at y = 0, seen from above and in front; the light comes from
// high on the left and in front (-x, +y, -z), so shadows fall to the right and behind.
class LitPlate : public SceneEffects {
 protected:
  FrameView plateScene() {
    FrameView f = scene();
    f.camera.position = {0, 6, -8};
    f.camera.rotation = yawRotation(0) * glm::angleAxis(glm::radians(36.87f), Vec3(1, 0, 0));
    f.items.push_back(itemAt(meshes_.add("plate", makeBoxMesh({20, 1, 20})), {0, -0.5f, 0},
                             {0.85f, 0.85f, 0.85f, 1}));
    return f;
  }
  MeshId cube() { return meshes_.add("cube", makeBoxMesh({1, 1, 1})); }
  Picture drawAt(RenderQuality q, const FrameView& f) {
    renderer_->setQuality(q);
    return draw(f);
  }
};

// Beside the cube, where its shadow falls, and far from it, with and without the cube.
TEST_F(LitPlate, ACubesShadowDarkensThePlateBesideItAtHighQualityOnly) {
  const Vec3 inShadow{0.8f, 0, 0.2f}, farAway{-4, 0, 3};
  struct Case {
    const char* name;
    RenderQuality quality;
    bool shadow;
  };
  const Case cases[] = {{"high", RenderQuality::High, true}, {"low", RenderQuality::Low, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameView bare = plateScene(), withCube = plateScene();
    withCube.items.push_back(itemAt(cube(), {0, 0.5f, 0}, {1, 1, 1, 1}));
    Picture without = drawAt(c.quality, bare), with = drawAt(c.quality, withCube);
    Rgb plate = pixel(without, at(bare, inShadow)), beside = pixel(with, at(bare, inShadow));
    if (c.shadow) {
      EXPECT_LT(brightness(beside), brightness(plate) * 8 / 10) << beside << " vs " << plate;
    } else {
      EXPECT_TRUE(near(beside, plate, 3)) << beside << " vs " << plate;
    }
    EXPECT_TRUE(near(pixel(with, at(bare, farAway)), pixel(without, at(bare, farAway)), 3));
  }
  EXPECT_GT(renderer_->lastFrame().drawCalls, 0);
  EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 0) << "low quality draws no shadow map";
}

// What is left out of the shadow map stays out though it shares the boxes' call with the
// plate, which still takes the shadows of the rest. (Contact darkening still shows beside it.)
TEST_F(LitPlate, AShadowlessBoxCastsNothingWhileOtherBoxesCast) {
  const Vec3 beside{0.8f, 0, 0.2f};
  const MeshId mesh = meshes_.add("shadowless", makeBoxMesh({1, 1, 1}));
  FrameView f = plateScene();
  const int lit = brightness(pixel(drawAt(RenderQuality::High, f), at(f, beside)));
  f.items.push_back(itemAt(mesh, {0, 0.5f, 0}, {1, 1, 1, 1}));
  const int casting = brightness(pixel(drawAt(RenderQuality::High, f), at(f, beside)));
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
  renderer_->setShadowless({mesh});
  const int shadowless = brightness(pixel(drawAt(RenderQuality::High, f), at(f, beside)));
  EXPECT_TRUE(renderer_->lastFrame().shadowRedrawn) << "what casts changed";
  EXPECT_LT(casting, lit * 8 / 10);
  EXPECT_GT(shadowless, lit * 88 / 100) << shadowless << " of " << lit << ", casting " << casting;
}

// A still scene draws no shadow map again, whatever the camera does, from the frame its items
// came in; a moving cube's shadow
// is drawn apart each frame and follows it, with no shadow left where it stood; once it has
// settled, it joins the still map.
TEST_F(LitPlate, AMovingCubesShadowFollowsItAndAStillSceneDrawsNoShadowsAgain) {
  const Vec3 beside{0.8f, 0, 0.2f}, besideAfar{-5.2f, 0, 4.2f};
  const auto settle = int(ShadowPass::kSettleFrames);
  FrameView f = plateScene();
  const Rgb lit = pixel(drawAt(RenderQuality::High, f), at(f, beside));
  f.items.push_back(itemAt(cube(), {0, 0.5f, 0}, {1, 1, 1, 1}));
  auto shadowed = [&](Vec3 spot) {
    return brightness(pixel(drawAt(RenderQuality::High, f), at(f, spot))) <
           brightness(lit) * 8 / 10;
  };
  EXPECT_TRUE(shadowed(beside));
  // A cube that just came (as a whole build does when it opens) stands still from the start.
  EXPECT_EQ(renderer_->lastFrame().movingShadowCasters, 0u);
  EXPECT_TRUE(renderer_->lastFrame().shadowRedrawn);
  drawAt(RenderQuality::High, f);
  EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 0) << "nothing to draw again";
  for (int i = 0; i < settle; ++i) drawAt(RenderQuality::High, f);
  FrameView turned = f;
  turned.camera.position.x += 0.5f;
  drawAt(RenderQuality::High, turned);
  EXPECT_FALSE(renderer_->lastFrame().shadowRedrawn);
  EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 0);

  f.items.back().model = glm::translate(Mat4(1), Vec3(-6, 0.5f, 4));
  EXPECT_TRUE(shadowed(besideAfar));
  EXPECT_EQ(renderer_->lastFrame().movingShadowCasters, 1u);
  EXPECT_TRUE(renderer_->lastFrame().shadowRedrawn) << "the cube left the still map";
  Rgb after = pixel(drawAt(RenderQuality::High, f), at(f, beside));
  EXPECT_TRUE(near(after, lit, 3)) << after << " vs " << lit << ": no shadow left behind";
  EXPECT_FALSE(renderer_->lastFrame().shadowRedrawn) << "moving on: only its own map";

  for (int i = 0; i < settle; ++i) drawAt(RenderQuality::High, f);
  EXPECT_TRUE(shadowed(besideAfar));
  EXPECT_EQ(renderer_->lastFrame().movingShadowCasters, 0u) << "settled into the still map";

  // Low quality in between: back at high, the maps are drawn for what stands now.
  f.items.back().model = glm::translate(Mat4(1), Vec3(0, 0.5f, 0));
  drawAt(RenderQuality::Low, f);
  for (int i = 0; i < settle + 1; ++i) drawAt(RenderQuality::Low, f);
  EXPECT_TRUE(shadowed(beside));
  EXPECT_TRUE(renderer_->lastFrame().shadowRedrawn);
}

// A shadow map of more triangles than a software driver is handed at once is drawn in slices;
// the last item of the last slice still casts, and the picture keeps one call for its boxes.
TEST_F(LitPlate, AShadowMapDrawnInSlicesStillHoldsEveryCaster) {
  FrameView f = plateScene();
  const MeshId mesh = cube();
  // Hidden under the plate, filling the first slices with the cube's own mesh.
  const auto hidden = int(DrawPacer::kSliceTriangles / 12) * 2 + 1;
  for (int i = 0; i < hidden; ++i) {
    f.items.push_back(
        itemAt(mesh, {float(i % 60) * 0.3f - 9, -3, float(i / 60) * 0.3f - 9}, {1, 1, 1, 1}));
  }
  const Vec3 beside{0.8f, 0, 0.2f};
  const Rgb lit = pixel(drawAt(RenderQuality::High, f), at(f, beside));
  f.items.push_back(itemAt(mesh, {0, 0.5f, 0}, {1, 1, 1, 1}));
  const Rgb shaded = pixel(drawAt(RenderQuality::High, f), at(f, beside));
  EXPECT_LT(brightness(shaded), brightness(lit) * 8 / 10) << shaded << " vs " << lit;
  EXPECT_GE(renderer_->lastFrame().shadowDrawCalls, DrawPacer::softwareDriver() ? 3 : 1);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
}

// Two white cubes side by side read as two: the seam between their front faces is darker
// than either face, at both qualities.
TEST_F(LitPlate, TheSeamBetweenTwoWhiteCubesIsDarkerThanEitherFace) {
  for (RenderQuality q : {RenderQuality::High, RenderQuality::Low}) {
    SCOPED_TRACE(q == RenderQuality::High ? "high" : "low");
    FrameView f = plateScene();
    f.items.push_back(itemAt(cube(), {-0.5f, 0.5f, 0}, {1, 1, 1, 1}));
    f.items.push_back(itemAt(cube(), {0.5f, 0.5f, 0}, {1, 1, 1, 1}));
    Picture p = drawAt(q, f);
    Rgb left = pixel(p, at(f, {-0.5f, 0.6f, -0.5f})), right = pixel(p, at(f, {0.5f, 0.6f, -0.5f}));
    Vec2 seam = at(f, {0, 0.6f, -0.5f});
    int darkest = 1 << 30;
    for (int dx = -2; dx <= 2; ++dx)
      darkest = std::min(darkest, brightness(pixel(p, {seam.x + float(dx), seam.y})));
    EXPECT_LT(darkest, std::min(brightness(left), brightness(right)) * 85 / 100)
        << left << " " << right;
  }
}

}  // namespace
}  // namespace tess::test
