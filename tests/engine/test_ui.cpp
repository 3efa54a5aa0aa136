/*
 * Checks UI layout, pointer hits and button clicks by driving a whole runtime frame by frame. Each
 * test builds a small tree of rectangles under one canvas, then either asks the runtime for screen
 * rectangles and raycast hits, or queues pointer events and runs frames so that listeners fire.
 * Queued input has no effect until a frame runs, so every press, release or queued call is
 * followed by one before its result is checked. Pointer positions are screen pixels with y down,
 * while element positions are canvas units with y up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime.h"
#include "engine/ui.h"
#include "probe.h"

namespace tess {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct Ui {
  Runtime rt;
  // Must stay declared after rt: members initialise in declaration order, and make() already
  // creates objects in rt.
  Object& canvas = make();
  Object& make() {
    Object& c = rt.create("Canvas");
    c.add<Canvas>();
    c.add<UIRect>();
    return c;
  }
  Object& element(const std::string& name, Object& parent, Vec2 pos, Vec2 size,
                  bool button = false) {
    Object& o = rt.create(name, &parent);
    auto& r = o.add<UIRect>();
    r.size = size;
    o.setLocalPosition({pos.x, pos.y, 0});
    o.add<Image>();
    if (button) o.add<Button>();
    return o;
  }
  // Press and release go into separate frames, so one click advances the runtime by two frames.
  void click(Vec2 at) {
    rt.input().queuePointer(0, at, true);
    rt.frame(kFrame);
    rt.input().queuePointer(0, at, false);
    rt.frame(kFrame);
  }
};

TEST(UI, LayoutScalesTheReferenceCanvasToTheScreen) {
  Ui ui;
  Object& panel = ui.element("Panel", ui.canvas, {0, 0}, {200, 100});
  auto* r = panel.get<UIRect>();
  // With anchors and pivot all at the bottom-left corner, the local position is the gap from the
  // canvas's left and bottom edges.
  r->anchorMin = r->anchorMax = r->pivot = {0, 0};
  panel.setLocalPosition({10, 20, 0});
  Rect a = ui.rt.screenRect(panel);
  EXPECT_FLOAT_EQ(a.x, 10);
  EXPECT_FLOAT_EQ(a.y, 720 - 20 - 100);  // y up in the canvas, y down on the screen
  ui.rt.setScreenSize(2560, 1440);
  Rect b = ui.rt.screenRect(panel);
  // Twice the screen size doubles everything: width 200 becomes 400 and the left gap 10 becomes
  // 20.
  EXPECT_FLOAT_EQ(b.w, 400);
  EXPECT_FLOAT_EQ(b.x, 20);
}

TEST(UI, RaycastListsTargetsTopmostFirstAndClicksReachTheTopmostButton) {
  Ui ui;
  Object& back = ui.element("Back", ui.canvas, {0, 0}, {400, 400});
  Object& button = ui.element("Button", back, {0, 0}, {100, 100}, true);
  Object& label = ui.rt.create("Label", &button);
  label.add<UIRect>().size = {100, 100};
  label.add<Text>().text = "hi";  // texts are not raycast targets by default
  Object& hidden = ui.element("Hidden", ui.canvas, {0, 0}, {50, 50}, true);
  hidden.setActive(false);
  auto hits = ui.rt.uiRaycast({640, 360});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], &button);
  EXPECT_EQ(hits[1], &back);
  // Back is 400 wide and centred, so it covers x 440 to 840 and leaves this corner empty.
  EXPECT_TRUE(ui.rt.uiRaycast({5, 5}).empty());

  int clicks = 0;
  Object* selectedDuringClick = nullptr;
  button.get<Button>()->addListener([&] {
    ++clicks;
    // Read inside the listener to show that the button is already selected when its listeners run.
    selectedDuringClick = ui.rt.selectedUI();
  });
  ui.click({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(selectedDuringClick, &button);
  // Released elsewhere: no click. Not pressable: no click.
  ui.rt.input().queuePointer(0, {640, 360}, true);
  ui.rt.frame(kFrame);
  ui.rt.input().queuePointer(0, {5, 5}, false);
  ui.rt.frame(kFrame);
  button.get<Button>()->interactable = false;
  ui.click({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST(UI, ClippedChildrenTakePointersOnlyInsideTheirClip) {
  Ui ui;
  Object& view = ui.element("View", ui.canvas, {0, 0}, {100, 100});
  view.get<UIRect>()->clipChildren = true;
  // Keeps the view itself out of the hit lists, so only the item can appear in them.
  view.get<Image>()->raycastTarget = false;
  // Relative to the view's centre the item spans y 10 to 70 but the clip ends at 50: 60 up is on
  // the item yet cut off, 30 up lies within both.
  Object& inside = ui.element("Item", view, {0, 40}, {60, 60}, true);  // sticks out above
  EXPECT_TRUE(ui.rt.uiRaycast({640, 360 - 60}).empty());               // on it, outside the clip
  auto hits = ui.rt.uiRaycast({640, 360 - 30});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], &inside);
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// A queued call runs where clicks run: after the frame's clicks, before its update hooks,
// and what it destroys is gone by the end of that frame, before any later physics step.
TEST(UI, QueuedCallsRunInThePointerPhaseRightAfterTheClicks) {
  Ui ui;
  auto log = std::make_shared<ProbeLog>();
  Object& button = ui.element("Button", ui.canvas, {0, 0}, {100, 100}, true);
  Object& watcher = ui.rt.create("Watcher");
  Probe& probe = watcher.add<Probe>(log, "w");
  Object& doomed = ui.rt.create("Doomed");
  ui.rt.frame(kFrame);
  int updatesBefore = 0;
  button.get<Button>()->addListener([&] { log->events.push_back("click"); });
  Vec2 centre{640, 360};
  ui.rt.input().queuePointer(0, centre, true);
  ui.rt.frame(kFrame);
  ui.rt.input().queuePointer(0, centre, false);
  // Queued before the same frame as the release, so click and call compete in one frame and their
  // order can be compared.
  ui.rt.queueCall([&] {
    log->events.push_back("call");
    updatesBefore = probe.updates;
    doomed.destroy();
  });
  EXPECT_FALSE(log->has("call")) << "a queued call waits for the next frame";
  int updatesAtQueue = probe.updates;
  ui.rt.frame(kFrame);
  ASSERT_TRUE(log->has("call"));
  // A missing click fails here too, since find would then return end, which is not before the
  // call.
  EXPECT_LT(std::find(log->events.begin(), log->events.end(), "click"),
            std::find(log->events.begin(), log->events.end(), "call"));
  EXPECT_EQ(updatesBefore, updatesAtQueue) << "the call ran before the frame's update hooks";
  EXPECT_EQ(ui.rt.find("Doomed"), nullptr);
}

}  // namespace
}  // namespace tess
