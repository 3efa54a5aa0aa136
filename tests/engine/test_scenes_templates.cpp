#include <gtest/gtest.h>

#include "content/scenes/demo_scene.h"
#include "engine/automation.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "probe.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;

TEST(Scenes, LoadReplacesObjectsButKeepsKeepAliveOnesAndRunsHooksInOrder) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  rt.registerScene("One", [&](Runtime& r) {
    Object& a = r.create("A");
    a.add<Probe>(log, "a");
    Object& keep = r.create("Keep");
    keep.add<Probe>(log, "keep");
    r.keepAlive(keep);
  });
  rt.registerScene("Two", [&](Runtime& r) {
    // Creation hooks run once the whole scene exists, so lookups in them find siblings.
    Object& b = r.create("B");
    b.add<Probe>(log, "b");
    r.create("Late");
  });
  rt.loadSceneNow("One");
  EXPECT_TRUE(log->has("a:create"));
  EXPECT_FALSE(log->has("a:start"));  // start comes with the next frame
  rt.frame(kFrame);
  EXPECT_TRUE(log->has("a:start"));
  rt.loadScene("Two");  // outside a frame: at once
  EXPECT_EQ(rt.sceneName(), "Two");
  EXPECT_EQ(rt.find("A"), nullptr);
  EXPECT_NE(rt.find("Keep"), nullptr);
  EXPECT_TRUE(log->has("a:destroy"));
  EXPECT_FALSE(log->has("keep:destroy"));
  EXPECT_EQ(log->count("keep:create"), 1);

  // A load asked for inside a frame happens at its end.
  Probe* b = rt.find("B")->get<Probe>();
  b->after(0.f, [&] { rt.loadScene("One"); });
  rt.frame(kFrame);
  EXPECT_EQ(rt.sceneName(), "One");
  EXPECT_EQ(rt.find("B"), nullptr);
}

// Notes, when its object goes, what the lookups find at that moment.
class LookingBack : public Component {
 public:
  TESS_COMPONENT(LookingBack)
  explicit LookingBack(std::vector<std::string>& seen) : seen(seen) {}
  std::unique_ptr<Component> clone() const override { return std::make_unique<LookingBack>(seen); }
  void onDestroy() override {
    std::string found = object().name() + " sees";
    for (const char* n : {"A", "A/child", "B", "Keep"})
      if (runtime().find(n)) found += std::string(" ") + n;
    found += " tagged " + std::to_string(runtime().findAllWithTag("t").size());
    found += runtime().findComponent<LookingBack>() == this ? " first" : " later";
    seen.push_back(found);
  }
  std::vector<std::string>& seen;
};

// A reload takes the old objects in creation order, children first: each destroy hook still
// finds what has not gone yet (itself included), never what has; survivors are found
// throughout, and when the load is over the handles of every old object are null and the
// lookups see only the new scene and the kept objects.
TEST(Scenes, DestroyHooksOfAReloadFindWhatHasNotGoneYet) {
  Runtime rt;
  std::vector<std::string> seen;
  rt.registerScene("Old", [&](Runtime& r) {
    for (const char* n : {"A", "B"}) {
      Object& o = r.create(n);
      o.setTag("t");
      o.add<LookingBack>(seen);
      if (o.name() == "A") {
        Object& child = r.create("A/child", &o);
        child.setTag("t");
        child.add<LookingBack>(seen);
      }
    }
    Object& keep = r.create("Keep");
    keep.setTag("t");
    r.keepAlive(keep);
  });
  rt.registerScene("New", [](Runtime& r) { r.create("B").setTag("t"); });
  rt.loadSceneNow("Old");
  rt.frame(kFrame);
  std::vector<Handle> old;
  for (Object* o : rt.allIncludingInactive())
    if (o->name() != "Keep") old.emplace_back(o);
  ASSERT_EQ(old.size(), 3u);

  rt.loadSceneNow("New");
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "A/child sees A A/child B Keep tagged 4 later",
                      "A sees A B Keep tagged 3 first",
                      "B sees B Keep tagged 2 first",
                  }));
  for (const Handle& h : old) EXPECT_FALSE(h);
  EXPECT_EQ(rt.objectCount(), 2u);
  EXPECT_EQ(rt.findAllWithTag("t").size(), 2u);
  EXPECT_EQ(rt.find("B")->name(), "B");
  EXPECT_EQ(rt.findComponent<LookingBack>(), nullptr);
}

TEST(Templates, InstantiateNamesTheCopyAndCopiesComponentsWithEditorValuesOnly) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  rt.registerTemplate("Brick", [&](Object& root) {
    root.setTag("selected");
    root.add<Probe>(log, "brick");
    root.add<Renderer>(kNoMesh, makeMaterial("Material0", {1, 1, 1, 1}));
    Object& child = rt.create("Insert", &root);
    child.add<Renderer>(kNoMesh, makeMaterial("Glass", {0, 0, 1, 1}));
  });
  EXPECT_TRUE(log->events.empty());  // templates never run hooks
  EXPECT_EQ(rt.findWithTag("selected"), nullptr);

  Object& a = rt.instantiate(*rt.templateNamed("Brick"), {1, 2, 3}, Quat(1, 0, 0, 0));
  EXPECT_EQ(a.name(), "Brick(Clone)");
  EXPECT_EQ(a.tag(), "selected");
  ASSERT_EQ(a.children().size(), 1u);
  EXPECT_EQ(a.child(0)->name(), "Insert");
  EXPECT_EQ(log->count("brick:create"), 1);
  rt.frame(kFrame);
  rt.frame(kFrame);
  Probe* pa = a.get<Probe>();
  EXPECT_GT(pa->updates, 0);
  pa->after(0.1f, [&] { log->events.push_back("timer"); });

  // A copy of the live object: components copied, run-time state fresh, timers not copied.
  Object& b = rt.instantiate(a, {0, 4, 0}, a.rotation());
  EXPECT_EQ(b.name(), "Brick(Clone)(Clone)");
  EXPECT_EQ(b.get<Probe>()->updates, 0);
  EXPECT_EQ(log->count("brick:create"), 2);
  EXPECT_FALSE(b.get<Probe>()->started());
  rt.frame(kFrame);
  EXPECT_TRUE(b.get<Probe>()->started());
  for (int i = 0; i < 10; ++i) rt.frame(kFrame);
  EXPECT_EQ(log->count("timer"), 1);
}

TEST(Templates, CopiesKeepEveryObjectsLocalTransformTagAndActivity) {
  Runtime rt;
  rt.registerTemplate("Tower", [&](Object& root) {
    root.setLocalScale({2, 3, 4});
    Object& roof = rt.create("Roof", &root);
    roof.setLocalPosition({0, 1.5f, 0.25f});
    roof.setLocalEuler({0, 90, 0});
    roof.setLocalScale({0.5f, 0.25f, 0.75f});
    roof.setTag("roof");
    roof.setActive(false);
  });
  const Object& tower = *rt.templateNamed("Tower");
  Object& fromTemplate = rt.instantiate(tower, {5, 0, 5}, Quat(1, 0, 0, 0));
  Object& fromLive = rt.instantiate(fromTemplate);
  for (Object* copy : {&fromTemplate, &fromLive}) {
    EXPECT_EQ(copy->localScale(), Vec3(2, 3, 4));
    ASSERT_EQ(copy->children().size(), 1u);
    const Object& roof = *copy->child(0);
    const Object& original = *tower.child(0);
    EXPECT_EQ(roof.localPosition(), original.localPosition());
    EXPECT_EQ(roof.localRotation(), original.localRotation());
    EXPECT_EQ(roof.localScale(), Vec3(0.5f, 0.25f, 0.75f));
    EXPECT_EQ(roof.tag(), "roof");
    EXPECT_FALSE(roof.activeSelf());
  }
}

TEST(Materials, ColourWritesCopyTheSharedMaterialAndSharingAgainUndoesIt) {
  Runtime rt;
  MaterialPtr palette = makeMaterial("Material3", {1, 0, 0, 1});
  Object& a = rt.create("A");
  Object& b = rt.create("B");
  Renderer& ra = a.add<Renderer>(kNoMesh, palette);
  Renderer& rb = b.add<Renderer>(kNoMesh, palette);
  ra.setColor(kMagenta);
  EXPECT_EQ(palette->color, (Color{1, 0, 0, 1}));  // the shared material never changes
  EXPECT_EQ(rb.color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(ra.color(), kMagenta);
  EXPECT_TRUE(ra.ownsMaterial());
  ra.setSharedMaterial(palette);
  EXPECT_FALSE(ra.ownsMaterial());
  EXPECT_EQ(ra.sharedMaterial(), palette);

  // A copy of a renderer with its own colour gets its own material as well.
  ra.setColor({0, 1, 0, 1});
  Object& c = rt.instantiate(a);
  c.get<Renderer>()->setColor({0, 0, 1, 1});
  EXPECT_EQ(ra.color(), (Color{0, 1, 0, 1}));
  a.get<Renderer>()->setColor({1, 1, 0, 1});
  EXPECT_EQ(c.get<Renderer>()->color(), (Color{0, 0, 1, 1}));
}

TEST(Handles, KnowWhenTheirObjectIsGone) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  Object& o = rt.create("O");
  ComponentRef<Probe> ref(&o.add<Probe>(log));
  Handle h(&o);
  EXPECT_EQ(h.get(), &o);
  EXPECT_TRUE(ref);
  o.destroy();
  rt.frame(kFrame);
  EXPECT_FALSE(h);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// A renderer's material slot compares as a copy should keep it: the same shared material,
// or an own material alike but not the same one.
TEST(Materials, ACopiedSlotEqualsItsSourceYetOwnsItsOwnMaterial) {
  MaterialPtr palette = makeMaterial("Material3", {1, 0, 0, 1});
  MaterialSlot shared(palette);
  MaterialSlot sharedCopy = shared;
  EXPECT_EQ(sharedCopy, shared);
  EXPECT_EQ(sharedCopy.shared(), palette);
  MaterialSlot own(palette);
  own.own().color = {0, 1, 0, 1};
  MaterialSlot ownCopy = own;
  EXPECT_EQ(ownCopy, own);
  EXPECT_NE(ownCopy.shared(), own.shared());
  ownCopy.own().color = {0, 0, 1, 1};
  EXPECT_NE(ownCopy, own);
  EXPECT_NE(own, shared);
}

// An own material is kept inside its slot: every way of making a slot from another must leave
// the new one showing its own copy, still right once the source is gone.
TEST(Materials, AnOwnMaterialFollowsEveryCopyAndMoveOfItsSlot) {
  MaterialPtr palette = makeMaterial("Material3", {1, 0, 0, 1});
  const Color painted{0, 1, 0, 1};
  using Make = MaterialSlot (*)(MaterialSlot&);
  const struct {
    const char* how;
    Make make;
  } ways[] = {
      {"copy", [](MaterialSlot& s) { return MaterialSlot(s); }},
      {"move", [](MaterialSlot& s) { return MaterialSlot(std::move(s)); }},
      {"assign",
       [](MaterialSlot& s) {
         MaterialSlot t;
         t = s;
         return t;
       }},
      {"move-assign",
       [](MaterialSlot& s) {
         MaterialSlot t;
         t = std::move(s);
         return t;
       }},
  };
  for (const auto& way : ways) {
    auto source = std::make_unique<MaterialSlot>(palette);
    source->own().color = painted;
    MaterialSlot made = way.make(*source);
    source.reset();
    ASSERT_TRUE(made.owns()) << way.how;
    EXPECT_EQ(made.shared().get(), &made.own()) << way.how;
    EXPECT_EQ(made.shared()->color, painted) << way.how;
    EXPECT_EQ(made.shared()->name, "Material3") << way.how;
    made.share(palette);  // shared again: the palette itself, never changed
    EXPECT_EQ(made.shared(), palette) << way.how;
    EXPECT_EQ(palette->color, (Color{1, 0, 0, 1})) << way.how;
  }
}

// What never changes per brick is kept once per kind: copies share their template's colliders.
TEST(Bodies, CopiesShareTheirTemplatesColliders) {
  Runtime rt;
  rt.registerTemplate("T", [](Object& root) {
    root.add<Body>(std::vector<BoxShape>{{Vec3(0), Vec3(0.5f, 1, 0.5f)}}, 1.f);
  });
  const Object& t = *rt.templateNamed("T");
  Object& a = rt.instantiate(t, Vec3(0), Quat(1, 0, 0, 0));
  Object& b = rt.instantiate(a, Vec3(2, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_TRUE(t.get<Body>()->boxes);
  EXPECT_EQ(a.get<Body>()->boxes, t.get<Body>()->boxes);
  EXPECT_EQ(b.get<Body>()->boxes, t.get<Body>()->boxes);
  rt.frame(kFrame * 2);  // into the world, from the shared list
  EXPECT_FLOAT_EQ(b.get<Body>()->bounds().max.y - b.get<Body>()->bounds().min.y, 2);
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Handles are copied, moved and assigned freely and may outlive their object, its scene and
// the runtime itself; each copy must still answer null, never touch freed memory.
TEST(Handles, CopiesOutliveTheirObjectsTheSceneAndTheRuntime) {
  std::vector<Handle> kept;
  Handle moved, assigned;
  {
    Runtime rt;
    rt.registerScene("S", [](Runtime& r) { r.create("InScene"); });
    rt.loadSceneNow("S");
    Object& a = rt.create("A");
    Object& b = rt.create("B");
    Object& scened = *rt.find("InScene");
    kept = {Handle(&a), Handle(&a), Handle(&b), Handle(&scened), Handle()};
    Handle temp(&b);
    moved = std::move(temp);
    assigned = kept[0];
    assigned = kept[2];  // lets go of a's anchor, takes b's
    EXPECT_EQ(moved.get(), &b);
    EXPECT_EQ(assigned.get(), &b);
    a.destroy();
    rt.frame(kFrame);
    EXPECT_FALSE(kept[0]);
    EXPECT_FALSE(kept[1]);
    EXPECT_EQ(kept[2].get(), &b);
    rt.loadSceneNow("S");  // the scene's objects go, b with them
    EXPECT_FALSE(kept[3]);
    EXPECT_FALSE(moved);
    kept.push_back(Handle(rt.find("InScene")));
    EXPECT_TRUE(kept.back());
  }
  for (const Handle& h : kept) EXPECT_FALSE(h);
  EXPECT_FALSE(moved);
  EXPECT_FALSE(assigned);
  EXPECT_TRUE(kept[0] == kept[4]);  // gone compares as empty
}

// A runtime restarted in place plays the same game as a new one: nothing of the last game
// (objects kept alive, time, input held down, stored settings, log) is left.
TEST(Scenes, ARestartedRuntimePlaysAsANewOne) {
  auto config = [] {
    RuntimeConfig c;
    c.randomSeed = 7;
    return c;
  };
  auto play = [](Runtime& rt) {
    Automation au(rt, kFrame);
    std::string out;
    for (const char* line :
         {"frames 3", "press ButtonSpawn", "advance 0.5", "setting get k int", "log", "dump"})
      out += au.execute(line) + "\n";
    return out;
  };
  Runtime fresh(config());
  registerDemoScene(fresh);
  fresh.loadSceneNow("Demo");
  const std::string expected = play(fresh);

  Runtime reused(config());
  registerDemoScene(reused);
  reused.loadSceneNow("Demo");
  Automation au(reused, kFrame);
  au.execute("down ButtonSpawn");  // held when the game ends
  au.execute("setting set k int 4");
  au.execute("advance 2");
  reused.keepAlive(reused.create("Left over"));
  reused.log().write("from the last game");
  reused.restart("Demo", config());
  EXPECT_EQ(play(reused), expected);
  EXPECT_EQ(reused.time(), fresh.time());
  EXPECT_EQ(reused.frameCount(), fresh.frameCount());
}

}  // namespace
}  // namespace tess
