// The frame view keeps its draw list between frames; after any change it must show what the
// scene holds now, as a fresh walk over the objects would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Every active, visible, meshed renderer (an object's first), in creation order.
std::vector<DrawItem> walk(const Runtime& rt) {
  std::vector<DrawItem> out;
  for (Object* o : rt.all()) {
    const Renderer* r = o->get<Renderer>();
    // A backdrop is left out because its colour reaches the view as sky, not as an item.
    if (!r || !r->visible || r->backdrop || r->mesh == kNoMesh) continue;
    out.push_back({r->mesh, o->worldMatrix(), r->color()});
  }
  return out;
}

void expectSame(const std::vector<DrawItem>& got, const std::vector<DrawItem>& want) {
  // Fatal, because the loop indexes both lists by the length of the first.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].mesh, want[i].mesh) << i;
    // Matrices are compared exactly, without a tolerance, so even a slightly outdated pose fails.
    EXPECT_EQ(got[i].model, want[i].model) << i;
    EXPECT_EQ(got[i].color, want[i].color) << i;
  }
}

TEST(FrameView, ShowsTheSceneAsItIsNowAfterEveryKindOfChange) {
  Runtime rt;
  MeshId mesh = rt.meshes().add("box", makeBoxMesh(Vec3(1)));
  MaterialPtr red = makeMaterial("Red", {1, 0, 0, 1});
  auto box = [&](const std::string& name, Vec3 at, Object* parent = nullptr) -> Object& {
    Object& o = rt.create(name, parent);
    // The position is set in world space after the parent is attached. Child therefore ends up at
    // {0, 1, 0} in the world, which is {-2, 1, 0} relative to Parent at {2, 0, 0}.
    o.setPosition(at);
    o.add<Renderer>(mesh, red);
    return o;
  };
  Object& ground = box("Ground", {0, -0.5f, 0});
  ground.add<Body>(std::vector<BoxShape>{{Vec3(0), {10, 0.5f, 10}}}, 0.f).motion =
      BodyMotion::Static;
  Object& faller = box("Faller", {0, 3, 0});
  faller.add<Body>();
  Object& parent = box("Parent", {2, 0, 0});
  Object& child = box("Child", {0, 1, 0}, &parent);
  Object& sky = rt.create("Sky");
  sky.add<Renderer>(kNoMesh, makeMaterial("Sky", {0, 0, 1, 1})).backdrop = true;

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Lives outside the table because one change sets it and a later one destroys the object it
  // points to.
  Object* late = nullptr;
  // The changes add up on one runtime, so their order matters. The first does nothing: it lets the
  // view be taken once before any change, and later views must then follow from there.
  const Change changes[] = {
      {"nothing", [] {}},
      {"physics moves a body",
       [&] {
         for (int i = 0; i < 30; ++i) rt.frame(kFrame);
       }},
      {"code moves a parent",
       [&] {
         // Child is not touched here, yet its world matrix changes too, so its item must follow.
         parent.setPosition({3, 1, 0});
       }},
      {"code turns and scales a child",
       [&] {
         child.setLocalEuler({0, 90, 0});
         child.setLocalScale({2, 1, 1});
       }},
      {"a colour is written",
       [&] {
         child.get<Renderer>()->setColor({0, 1, 0, 1});
       }},
      {"a renderer is hidden", [&] { faller.get<Renderer>()->visible = false; }},
      {"a parent is deactivated", [&] { parent.setActive(false); }},
      {"it is active again", [&] { parent.setActive(true); }},
      {"an object is added",
       [&] {
         late = &box("Late", {0, 5, 5});
       }},
      {"a copy is made",
       [&] {
         rt.instantiate(parent, {-3, 0, 0}, Quat(1, 0, 0, 0));
       }},
      {"an object is destroyed",
       [&] {
         late->destroy();
         // Destruction waits for the end of a frame; without this one the object would still be in
         // the scene when the lists are compared.
         rt.frame(kFrame);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    // The view is taken again after each change, so a missed update shows up under the change that
    // caused it.
    FrameView v = rt.frameView();
    expectSame(v.items, walk(rt));
    EXPECT_EQ(v.sky, (Color{0, 0, 1, 1}));
  }
}

}  // namespace
}  // namespace tess
