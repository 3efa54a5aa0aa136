// The 3D pass in a real GL window, read back pixel by pixel.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl_fixture.h"
#include "platform/projection.h"

namespace tess::test {
namespace {

class SceneRender : public GlTest {
 protected:
  MeshId box() { return meshes_.add("box", makeBoxMesh({1, 1, 1})); }
  // Spans x 1..5 at depth 10: the right quarter of the screen at yaw 0, whatever the size.
  DrawItem wideBoxOnTheRight() {
    return itemAt(meshes_.add("wide", makeBoxMesh({4, 4, 1})), {3, 0, 10}, {1, 0, 0, 1});
  }

  static DrawItem itemAt(MeshId mesh, Vec3 p, Color c) {
    return {mesh, glm::translate(Mat4(1), p), c};
  }

  // Red must dominate clearly, whatever the lighting does to its brightness.
  static bool looksRed(Rgb c) { return c.r > 90 && c.g < 40 && c.b < 40; }
};

TEST_F(SceneRender, ClearsToTheOpaqueSky) {
  FrameView f = frame();
  f.sky = {0.2f, 0.4f, 0.6f, 0.f};
  Picture p = draw(f);
  EXPECT_TRUE(near(pixelAt(p, 0, 0), {51, 102, 153})) << pixelAt(p, 0, 0);
  EXPECT_TRUE(near(pixelAt(p, width() - 1, height() - 1), {51, 102, 153}));
}

// A box's centre lands where the engine's projection puts it, for several cameras; the
// mirrored spot stays sky (a right-handed look-at would swap the two).
TEST_F(SceneRender, BoxAppearsWhereTheEngineProjectsIt) {
  struct Case {
    const char* name;
    Quat rotation;
    Vec3 local;  // the box's centre in camera coordinates
  };
  const Case cases[] = {
      {"yaw 0, right and up", yawRotation(0), {2.5f, 1.2f, 10}},
      {"yaw 0, left and down", yawRotation(0), {-3, -1, 12}},
      {"yaw 90", yawRotation(90), {2, 0.8f, 9}},
      {"yaw 225, pitched down",
       yawRotation(225) * glm::angleAxis(glm::radians(35.f), Vec3(1, 0, 0)),
       {-2, 1, 11}},
  };
  const MeshId mesh = box();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameView f = frame();
    f.hasCamera = true;
    f.camera.position = {1, 4, -2};
    f.camera.rotation = c.rotation;
    Vec3 world = f.camera.position + c.rotation * c.local;
    f.items.push_back(itemAt(mesh, world, {1, 0, 0, 1}));
    Picture p = draw(f);
    Vec2 at = expectedPixel(f.camera, world, width(), height());
    EXPECT_TRUE(looksRed(pixelAt(p, int(at.x), int(at.y)))) << pixelAt(p, int(at.x), int(at.y));
    int mirroredX = width() - 1 - int(at.x);
    EXPECT_TRUE(near(pixelAt(p, mirroredX, int(at.y)), {51, 102, 153}));
  }
}

TEST_F(SceneRender, PlusXOfAYawZeroCameraIsOnTheRight) {
  FrameView f = frame();
  f.hasCamera = true;
  f.items.push_back(wideBoxOnTheRight());
  Picture p = draw(f);
  EXPECT_TRUE(looksRed(pixelAt(p, width() * 3 / 4, height() / 2)));
  EXPECT_TRUE(near(pixelAt(p, width() / 4, height() / 2), {51, 102, 153}));
}

// Faces wound counter-clockwise around their outward normal are the visible ones; seen from
// behind they are culled. A wrong front-face setting shows only back faces.
TEST_F(SceneRender, CullsTrianglesFacingAway) {
  MeshData facingCamera;  // normal -z, toward a yaw-0 camera at the origin
  facingCamera.positions = {{1, -1, 0}, {-1, -1, 0}, {0, 1, 0}};
  facingCamera.normals.assign(3, Vec3(0, 0, -1));
  facingCamera.indices = {0, 1, 2};
  MeshData facingAway = facingCamera;
  facingAway.indices = {0, 2, 1};
  MeshId front = meshes_.add("front", facingCamera), back = meshes_.add("back", facingAway);

  FrameView f = frame();
  f.hasCamera = true;
  f.items.push_back(itemAt(front, {-1.5f, 0, 8}, {1, 0, 0, 1}));
  f.items.push_back(itemAt(back, {1.5f, 0, 8}, {1, 0, 0, 1}));
  Picture p = draw(f);
  Vec2 left = expectedPixel(f.camera, {-1.5f, 0, 8}, width(), height());
  Vec2 right = expectedPixel(f.camera, {1.5f, 0, 8}, width(), height());
  EXPECT_TRUE(looksRed(pixelAt(p, int(left.x), int(left.y))));
  EXPECT_TRUE(near(pixelAt(p, int(right.x), int(right.y)), {51, 102, 153}));
}

TEST_F(SceneRender, NearerBoxHidesFartherOneWhateverTheDrawOrder) {
  MeshId mesh = box();
  MeshId other = meshes_.add("other", makeBoxMesh({3, 3, 3}));
  FrameView f = frame();
  f.hasCamera = true;
  f.items.push_back(itemAt(mesh, {0, 0, 6}, {1, 0, 0, 1}));
  f.items.push_back(itemAt(other, {0, 0, 12}, {0, 0, 1, 1}));  // drawn later, farther
  Picture p = draw(f);
  EXPECT_TRUE(looksRed(pixelAt(p, width() / 2, height() / 2)));
}

// Boxes of every size share one instanced call; another shape and translucency get their own.
TEST_F(SceneRender, BoxesOfEverySizeShareOneDrawCall) {
  MeshId mesh = box();
  FrameView f = frame();
  f.hasCamera = true;
  for (int i = 0; i < 1000; ++i) {
    f.items.push_back(itemAt(mesh, {float(i % 40) - 20, float(i / 40) - 12, 60}, {0, 1, 0, 1}));
  }
  draw(f);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
  EXPECT_EQ(renderer_->lastFrame().triangles, 1000 * 12);
  EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 1) << "the first frame's shadow map";

  f.items.push_back(itemAt(meshes_.add("other", makeBoxMesh({2, 1, 1})), {0, 0, 30}, {0, 0, 1, 1}));
  draw(f);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 1) << "a box of another size";
  f.items.push_back(itemAt(mesh, {0, 0, 20}, {1, 1, 1, 0.5f}));  // translucent: its own group
  MeshData wedge = makeBoxMesh({1, 1, 1});
  wedge.positions[0].y = 0.2f;  // no longer a box
  f.items.push_back(itemAt(meshes_.add("wedge", wedge), {-2, 0, 30}, {1, 0, 0, 1}));
  draw(f);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 3);
  EXPECT_EQ(renderer_->lastFrame().triangles, 1003 * 12);
  EXPECT_TRUE(renderer_->lastFrame().shadowRedrawn);
  EXPECT_EQ(renderer_->lastFrame().shadowDrawCalls, 2) << "boxes and the wedge; glass casts none";
}

// A box drawn in the shared call covers exactly its own bounds, off-centre ones too (a brick's
// body stands on y 0), turned with its item.
TEST_F(SceneRender, ABoxInTheSharedCallCoversItsOwnBounds) {
  MeshData standing = makeBoxMesh({4, 1, 1});
  for (Vec3& p : standing.positions) p += Vec3(0, 0.5f, 0);  // y 0..1
  const MeshId mesh = meshes_.add("standing", standing);
  FrameView f = frame();
  f.hasCamera = true;
  DrawItem item = itemAt(mesh, {0, -0.5f, 10}, {1, 0, 0, 1});
  f.items.push_back(itemAt(box(), {0, 3, 10}, {0, 1, 0, 1}));  // shares the call
  struct Case {
    const char* name;
    float turn;  // degrees about y
    Vec3 inside, outside;
  };
  const Case cases[] = {
      {"as made", 0, {1.8f, 0.3f, 10}, {0, -0.7f, 10}},
      {"turned a quarter", 90, {0, 0.3f, 10}, {1.8f, 0.3f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameView view = f;
    DrawItem turned = item;
    turned.model = glm::rotate(item.model, glm::radians(c.turn), Vec3(0, 1, 0));
    view.items.push_back(turned);
    const Picture p = draw(view);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
    auto seen = [&](Vec3 world) {
      const Vec2 at = expectedPixel(view.camera, world, width(), height());
      return pixelAt(p, int(at.x), int(at.y));
    };
    EXPECT_TRUE(looksRed(seen(c.inside))) << seen(c.inside);
    EXPECT_FALSE(looksRed(seen(c.outside))) << seen(c.outside);
  }
}

// What lies wholly outside the view costs no triangles; what reaches in from beyond an edge is
// still drawn where it shows.
TEST_F(SceneRender, ItemsOutsideTheViewCostNothingAndEdgeItemsStillShow) {
  MeshId mesh = box();
  FrameView f = frame();
  f.hasCamera = true;
  const Vec3 outside[] = {{0, 0, -8}, {60, 0, 10}, {0, -40, 10}, {0, 0, 2000}};
  for (Vec3 p : outside) f.items.push_back(itemAt(mesh, p, {0, 1, 0, 1}));
  draw(f);
  EXPECT_EQ(renderer_->lastFrame().triangles, 0);

  f.items.push_back(itemAt(mesh, {0, 0, 8}, {0, 0, 1, 1}));
  // A long bar from far beyond the right edge into the right quarter of the screen.
  MeshId bar = meshes_.add("bar", makeBoxMesh({40, 1, 1}));
  f.items.push_back(itemAt(bar, {23, 0, 10}, {1, 0, 0, 1}));
  Picture p = draw(f);
  EXPECT_EQ(renderer_->lastFrame().triangles, 2 * 12);
  Vec2 inner = expectedPixel(f.camera, {4, 0, 10}, width(), height());
  EXPECT_TRUE(looksRed(pixelAt(p, int(inner.x), int(inner.y))))
      << pixelAt(p, int(inner.x), int(inner.y));
}

// The drawer's own inputs: a substituted mesh draws in the item's place, a copy draws like its
// item elsewhere, and a copy of an item that is not there draws nothing.
TEST_F(SceneRender, SubstitutesAndCopiesDrawLikeTheirItems) {
  const MeshId mesh = box(), wide = meshes_.add("wide", makeBoxMesh({2, 1, 1}));
  FrameView f = frame();
  f.hasCamera = true;
  const std::vector<DrawItem> items = {itemAt(mesh, {0, 0, 8}, {1, 0, 0, 1})};
  MeshSubstitutes substitutes(std::size_t(mesh) + 1, kNoMesh);
  substitutes[mesh] = wide;
  const std::vector<ItemCopy> copies = {{mesh, 0, {3, 0, 8}}, {mesh, 7, {-3, 0, 8}}};
  MeshDrawer& drawer = renderer_->meshDrawer();
  glViewport(0, 0, width(), height());
  glClearColor(0.2f, 0.4f, 0.6f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawer.prepare(items, meshes_, {.substitutes = &substitutes, .copies = &copies});
  const ViewProjection camera = cameraMatrices(f.camera, float(width()) / float(height()));
  const DrawStats stats = drawer.drawPrepared(camera, f.camera.position, Lighting{});
  EXPECT_EQ(stats.triangles, 2 * 12);
  const Picture p = captureFrame(width(), height());
  auto seen = [&](Vec3 world) {
    const Vec2 at = expectedPixel(f.camera, world, width(), height());
    return pixelAt(p, int(at.x), int(at.y));
  };
  EXPECT_TRUE(looksRed(seen({0.8f, 0, 8}))) << "the wide substitute, past the box's own edge";
  EXPECT_TRUE(looksRed(seen({3, 0, 8}))) << "the copy";
  EXPECT_TRUE(near(seen({-3, 0, 8}), {51, 102, 153})) << "a copy of nothing";
}

TEST_F(SceneRender, EachBoxKeepsItsOwnColourInOneBatch) {
  MeshId mesh = box();
  FrameView f = frame();
  f.hasCamera = true;
  f.items.push_back(itemAt(mesh, {-2, 0, 8}, {1, 0, 0, 1}));
  f.items.push_back(itemAt(mesh, {2, 0, 8}, {0, 0, 1, 1}));
  Picture p = draw(f);
  Vec2 left = expectedPixel(f.camera, {-2, 0, 8}, width(), height());
  Vec2 right = expectedPixel(f.camera, {2, 0, 8}, width(), height());
  EXPECT_TRUE(looksRed(pixelAt(p, int(left.x), int(left.y))));
  Rgb blue = pixelAt(p, int(right.x), int(right.y));
  EXPECT_TRUE(blue.b > 90 && blue.r < 40 && blue.g < 40) << blue;
}

// The same shaders compile as GLES 3.0 and draw the same picture.
class GlesSceneRender : public SceneRender {
 protected:
  void SetUp() override {
    openWindow({.width = kWidth, .height = kHeight, .hidden = true, .gles = true});
  }
};

TEST_F(GlesSceneRender, DrawsTheSceneAndUiWithTheEsShaders) {
  ASSERT_TRUE(window_->isGles());
  FrameView f = frame();
  f.hasCamera = true;
  f.items.push_back(wideBoxOnTheRight());
  f.ui.push_back({.rect = {10, 10, 40, 30}, .color = {1, 1, 0, 1}});
  Picture p = draw(f);
  EXPECT_TRUE(looksRed(pixelAt(p, width() * 3 / 4, height() / 2)));
  EXPECT_TRUE(near(pixelAt(p, width() / 4, height() / 2), {51, 102, 153}));
  EXPECT_TRUE(near(pixelAt(p, 30, 25), {255, 255, 0})) << "the UI pass works on GLES too";
}

}  // namespace
}  // namespace tess::test
