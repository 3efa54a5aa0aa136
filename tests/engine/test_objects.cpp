#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "probe.h"

namespace tess {
namespace {

TEST(Objects, DestroyIsDeferredToTheEndOfTheFrameAndStillFoundUntilThen) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  Object& a = rt.create("A");
  a.setTag("selected");
  a.add<Probe>(log);
  Handle h(&a);
  rt.frame(0.016f);
  a.destroy();
  EXPECT_EQ(rt.findWithTag("selected"), &a);  // still there within the frame
  EXPECT_TRUE(h);
  rt.frame(0.016f);
  EXPECT_FALSE(h);
  EXPECT_EQ(rt.findWithTag("selected"), nullptr);
  EXPECT_TRUE(log->has("p:destroy"));
}

TEST(Objects, RetaggingTakesEffectAtOnceAndLookupsSeeOnlyActiveObjects) {
  Runtime rt;
  Object& a = rt.create("A");
  Object& b = rt.create("B");
  Object& child = rt.create("Child", &b);
  a.setTag("selected");
  b.setTag("selected");
  child.setTag("selected");
  EXPECT_EQ(rt.findWithTag("selected"), &a);  // creation order
  a.setTag("Untagged");
  EXPECT_EQ(rt.findWithTag("selected"), &b);
  b.setActive(false);  // hides its child too
  EXPECT_EQ(rt.findWithTag("selected"), nullptr);
  EXPECT_EQ(rt.find("Child"), nullptr);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  b.setActive(true);
  EXPECT_EQ(rt.findAllWithTag("selected").size(), 2u);
}

TEST(Objects, TagLookupsKeepCreationOrderThroughRetagsCopiesAndSceneLoads) {
  Runtime rt;
  rt.registerTemplate("Piece", [](Object& root) { root.setTag("selected"); });
  rt.registerScene("Many", [](Runtime& r) {
    for (int i = 0; i < 2000; ++i) r.create("Brick").setTag(i % 2 ? "odd" : "even");
  });
  rt.registerScene("Empty", [](Runtime&) {});
  rt.loadSceneNow("Many");
  EXPECT_EQ(rt.findWithTag("selected"), nullptr) << "templates are never found";
  std::vector<Object*> odd = rt.findAllWithTag("odd");
  ASSERT_EQ(odd.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(odd.begin(), odd.end(),
                             [](Object* a, Object* b) { return a->id() < b->id(); }));

  // Tagged later, created earlier: creation order still decides.
  Object& copy = rt.instantiate(*rt.templateNamed("Piece"));
  odd[5]->setTag("selected");
  EXPECT_EQ(rt.findWithTag("selected"), odd[5]);
  EXPECT_EQ(rt.findAllWithTag("selected"), (std::vector<Object*>{odd[5], &copy}));
  odd[5]->setTag("odd");
  EXPECT_EQ(rt.findWithTag("selected"), &copy);
  EXPECT_EQ(rt.findAllWithTag("odd").size(), 1000u);

  Object& kept = rt.create("Kept");
  kept.setTag("kept");
  rt.keepAlive(kept);
  rt.loadSceneNow("Empty");
  EXPECT_EQ(rt.objectCount(), 1u);
  EXPECT_TRUE(rt.findAllWithTag("odd").empty());
  EXPECT_EQ(rt.findWithTag("selected"), nullptr);
  EXPECT_EQ(rt.findWithTag("kept"), &kept);
}

// Lookups keep creation order however often objects are retagged, copied or removed; a
// retag does not move an object behind later ones.
TEST(Objects, TagLookupsKeepCreationOrderThroughRetagsCopiesAndRemovals) {
  Runtime rt;
  rt.registerScene("Empty", [](Runtime&) {});
  Object& a = rt.create("A");
  Object& b = rt.create("B");
  b.setTag("selected");
  Object& copy = rt.instantiate(b);  // carries the tag
  EXPECT_EQ(rt.findAllWithTag("selected"), (std::vector<Object*>{&b, &copy}));
  a.setTag("selected");
  a.setTag("Target");
  a.setTag("selected");
  EXPECT_EQ(rt.findAllWithTag("selected"), (std::vector<Object*>{&a, &b, &copy}));
  EXPECT_EQ(rt.findWithTag("Target"), nullptr);
  EXPECT_EQ(rt.findAllWithTag("Untagged"), std::vector<Object*>{});
  b.destroy();
  b.setTag("selected");  // still found until the end of the frame, then gone
  rt.frame(0.016f);
  EXPECT_EQ(rt.findAllWithTag("selected"), (std::vector<Object*>{&a, &copy}));
  Object& keep = rt.create("Keep");
  keep.setTag("selected");
  rt.keepAlive(keep);
  rt.loadSceneNow("Empty");
  EXPECT_EQ(rt.findAllWithTag("selected"), std::vector<Object*>{&keep});
}

TEST(Objects, DestroyingAParentTakesItsChildren) {
  Runtime rt;
  Object& p = rt.create("P");
  Object& c = rt.create("C", &p);
  Handle hc(&c);
  p.destroy();
  rt.frame(0.016f);
  EXPECT_FALSE(hc);
  EXPECT_EQ(rt.objectCount(), 0u);
}

TEST(Objects, ChildWorldPoseFollowsParent) {
  Runtime rt;
  Object& p = rt.create("P");
  Object& c = rt.create("C", &p);
  c.setLocalPosition({0, 0, 1});
  p.setPosition({1, 2, 3});
  p.setEuler({0, 90, 0});
  Vec3 w = c.position();
  EXPECT_NEAR(w.x, 2, 1e-5);  // +z turned a quarter to the right is +x
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(w.z, 3, 1e-5);
  c.setPosition({0, 0, 0});
  EXPECT_NEAR(glm::length(c.position()), 0, 1e-5);
}

struct EulerCase {
  Vec3 in;
  Vec3 out;
};

TEST(Objects, EulerAnglesAreNormalisedAndRoundTrip) {
  const EulerCase cases[] = {
      {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}}, {{0, 360, 0}, {0, 0, 0}},
      {{30, 45, 10}, {30, 45, 10}}, {{0, 450, 0}, {0, 90, 0}},  {{350, 10, 0}, {350, 10, 0}},
  };
  for (const auto& c : cases) {
    Vec3 e = quatToEuler(eulerToQuat(c.in));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(e[i], c.out[i], 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST(Objects, YawGrowsClockwiseSeenFromAbove) {
  // Yaw 90 looks along +x: the orbit step of -1.5 degrees lowers yaw.
  Vec3 f = eulerToQuat({0, 90, 0}) * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-6);
  Runtime rt;
  Object& cam = rt.create("Cam");
  cam.setPosition({0, 0, -10});
  for (int i = 0; i < 60; ++i) cam.rotateAround({0, 0, 0}, {0, 1, 0}, -1.5f);
  EXPECT_NEAR(cam.euler().y, 270, 1e-3);
  EXPECT_NEAR(cam.position().x, 10, 1e-3);  // now on the +x side, looking along -x
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Names and tags are kept once for all objects that carry them: changing one object's must
// leave every other carrier, and the lookups, as they were.
TEST(Objects, RenamingOrRetaggingOneOfManyAlikeLeavesTheOthers) {
  Runtime rt;
  std::vector<Object*> alike;
  for (int i = 0; i < 3; ++i) {
    alike.push_back(&rt.create("Brick"));
    alike.back()->setTag("selected");
  }
  alike[1]->setName("Brick-1");
  alike[1]->setTag("Untagged");
  alike[0]->setName("Gone");
  alike[0]->destroy();
  rt.frame(0.016f);
  EXPECT_EQ(alike[2]->name(), "Brick");
  EXPECT_EQ(alike[2]->tag(), "selected");
  EXPECT_EQ(rt.find("Brick"), alike[2]);
  EXPECT_EQ(rt.find("Brick-1"), alike[1]);
  EXPECT_EQ(rt.findWithTag("selected"), alike[2]);
  alike[2]->setName("Brick");  // the same text again
  EXPECT_EQ(rt.find("Brick"), alike[2]);
  EXPECT_TRUE(alike[1]->compareTag("Untagged"));
  EXPECT_EQ(rt.create("Gone").name(), "Gone");  // a text made anew after its last carrier left
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// An object keeps its first few components in itself and the rest elsewhere; whatever the
// count, each is found by type, kept in attach order, copied whole and destroyed in order.
TEST(Objects, AnyNumberOfComponentsIsFoundKeptInOrderAndCopied) {
  for (int probes : {0, 1, 2, 3, 4, 9}) {
    Runtime rt;
    auto log = std::make_shared<ProbeLog>();
    Object& o = rt.create("O");
    for (int i = 0; i < probes; ++i) o.add<Probe>(log, "p" + std::to_string(i));
    Renderer& r = o.add<Renderer>();
    Body& b = o.add<Body>();
    ASSERT_EQ(o.components().size(), std::size_t(probes) + 2) << probes;
    EXPECT_EQ(o.get<Renderer>(), &r) << probes;
    EXPECT_EQ(o.get<Body>(), &b) << probes;
    EXPECT_EQ(o.get<Probe>(), probes ? o.components().front().get() : nullptr) << probes;
    Object& copy = rt.instantiate(o, Vec3(5, 0, 0), Quat(1, 0, 0, 0));  // apart: no contacts
    ASSERT_EQ(copy.components().size(), o.components().size()) << probes;
    for (std::size_t i = 0; i < copy.components().size(); ++i)
      EXPECT_EQ(copy.components()[i]->typeName(), o.components()[i]->typeName()) << probes;
    EXPECT_NE(copy.get<Body>(), &b) << probes;
    rt.frame(0.016f);
    log->events.clear();
    o.destroy();
    rt.frame(0.016f);
    std::vector<std::string> want;
    for (int i = 0; i < probes; ++i) want.push_back("p" + std::to_string(i) + ":destroy");
    EXPECT_EQ(log->events, want) << probes;
  }
}

}  // namespace
}  // namespace tess
