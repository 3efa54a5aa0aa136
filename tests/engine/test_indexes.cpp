// The runtime's lookups are kept in indexes; they must answer exactly what a walk over every
// object in creation order would, whatever happened to the objects in between.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "probe.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;

// A second kind of component, to tell types apart.
class Marker : public Component {
 public:
  TESS_COMPONENT(Marker)
  std::unique_ptr<Component> clone() const override { return std::make_unique<Marker>(); }
};

// What the lookups must answer, found the slow way.
struct Walk {
  const Runtime& rt;
  std::vector<Object*> active() const {
    std::vector<Object*> out;
    for (Object* o : rt.allIncludingInactive())
      if (o->activeInHierarchy()) out.push_back(o);
    return out;
  }
  Object* named(const std::string& n) const {
    for (Object* o : active())
      if (o->name() == n) return o;
    return nullptr;
  }
  std::vector<Object*> tagged(const std::string& t) const {
    std::vector<Object*> out;
    for (Object* o : active())
      if (o->tag() == t) out.push_back(o);
    return out;
  }
  template <class T>
  T* first() const {
    for (Object* o : active())
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
};

TEST(Indexes, AnswerAsAWalkInCreationOrderWouldThroughRandomChanges) {
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  std::mt19937 rng(2024);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const std::string names[] = {"A", "B", "C"};
  const std::string tags[] = {"Untagged", "selected", "Target"};
  std::vector<Handle> made;
  // A reload keeps what was kept alive and brings objects of every name and tag.
  rt.registerScene("Again", [&](Runtime& r) {
    for (int i = 0; i < 3; ++i) {
      Object& o = r.create(names[i], i == 2 ? r.find(names[0]) : nullptr);
      o.setTag(tags[pick(3)]);
      if (pick(2)) o.add<Marker>();
      made.emplace_back(&o);
    }
  });
  Walk walk{rt};
  for (int step = 0; step < 3000; ++step) {
    std::vector<Object*> live;
    for (Handle& h : made)
      if (Object* o = h.get()) live.push_back(o);
    Object* some = live.empty() ? nullptr : live[std::size_t(pick(int(live.size())))];
    switch (pick(10)) {
      case 0:
      case 1: {
        Object* parent = some && pick(3) == 0 ? some : nullptr;
        Object& o = rt.create(names[pick(3)], parent);
        o.setTag(tags[pick(3)]);
        made.emplace_back(&o);
        break;
      }
      case 2:
        if (some) some->setName(names[pick(3)]);
        break;
      case 3:
        if (some) some->setTag(tags[pick(3)]);
        break;
      case 4:
        if (some) some->setActive(!some->activeSelf());
        break;
      case 5:
        if (some) some->destroy();  // found until the end of the frame
        break;
      case 6:
        if (some) {
          if (pick(2))
            some->add<Probe>(log);
          else
            some->add<Marker>();
        }
        break;
      case 7:
        if (some) rt.instantiate(*some, {0, 0, 0}, Quat(1, 0, 0, 0));
        break;
      case 8:
        rt.frame(kFrame);
        break;
      case 9:
        if (pick(8) == 0) {  // now and then, so that the scene grows between reloads
          if (some && pick(2)) rt.keepAlive(*some);
          rt.loadSceneNow("Again");
        }
        break;
    }
    SCOPED_TRACE("step " + std::to_string(step));
    for (const std::string& n : names) ASSERT_EQ(rt.find(n), walk.named(n)) << n;
    for (const std::string& t : tags) {
      ASSERT_EQ(rt.findAllWithTag(t), walk.tagged(t)) << t;
      Object* first = walk.tagged(t).empty() ? nullptr : walk.tagged(t).front();
      ASSERT_EQ(rt.findWithTag(t), first) << t;
    }
    ASSERT_EQ(rt.findComponent<Probe>(), walk.first<Probe>());
    ASSERT_EQ(rt.findComponent<Marker>(), walk.first<Marker>());
    ASSERT_EQ(rt.findComponentNamed("Marker"), walk.first<Marker>());
    ASSERT_EQ(rt.all(), walk.active());
  }
}

// A component that notes each update with its label.
class Ticker : public Component {
 public:
  TESS_COMPONENT(Ticker)
  Ticker(std::vector<std::string>& trace, std::string label)
      : trace(trace), label(std::move(label)) {}
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Ticker>(trace, label);
  }
  void onUpdate() override { trace.push_back(label); }
  std::vector<std::string>& trace;
  std::string label;
};

TEST(HookPasses, VisitOnlyStartedActiveComponentsInCreationOrder) {
  Runtime rt;
  std::vector<std::string> trace;
  Object& a = rt.create("A");
  Object& b = rt.create("B");
  a.add<Ticker>(trace, "a1");
  b.add<Ticker>(trace, "b1");
  b.add<Marker>();             // no update hook: stops being visited, changes nothing
  a.add<Ticker>(trace, "a2");  // later, but on the older object: before b's
  rt.frame(kFrame);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a2", "b1"}));

  trace.clear();
  a.setActive(false);
  rt.frame(kFrame);
  EXPECT_EQ(trace, (std::vector<std::string>{"b1"})) << "an inactive object is skipped";
  trace.clear();
  a.setActive(true);
  b.add<Ticker>(trace, "b2");  // starts in the next frame, then is visited
  rt.frame(kFrame);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a2", "b1", "b2"}))
      << "reactivated ones are visited again; a new one after its start";
  trace.clear();
  b.destroy();
  rt.frame(kFrame);
  rt.frame(kFrame);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a2", "b1", "b2", "a1", "a2"}));
}

}  // namespace
}  // namespace tess
