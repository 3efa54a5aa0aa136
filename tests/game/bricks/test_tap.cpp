// Tap selection: retagging, the magenta highlight and its undo, the UI test, the orbit centre.
#include <string>

#include "brick_scene.h"
#include "content/ui_builder.h"
#include "engine/audio_device.h"
#include "engine/camera.h"
#include "engine/runtime.h"
#include "game/bricks/stack_control.h"

namespace tess {
namespace {

// The tap commands find their object by name, so a tapped object needs a name of its own. A failed
// ASSERT inside these helpers only leaves the helper; the test itself runs on.
class Tap : public BrickScene {
 protected:
  void tapDown(const Object& o) {
    ASSERT_EQ(run("tapdown \"" + o.name() + "\""), R"({"ok":true})");
  }
  void tapUp(const Object& o) { ASSERT_EQ(run("tapup \"" + o.name() + "\""), R"({"ok":true})"); }
  void tap(const Object& o) {
    tapDown(o);
    tapUp(o);
  }
  // Counts the UI elements met at the one screen point where the centre of the object's bounds is
  // drawn, not over its whole outline.
  size_t uiHitsOver(const Object& o) {
    Vec3 s = rt.mainCamera()->worldToScreen(o.get<Renderer>()->bounds().center());
    return rt.uiRaycast({s.x, s.y}).size();
  }
  Vec3 target() { return rt.findWithTag("Target")->position(); }
};

TEST_F(Tap, TapSelectsHighlightsWhileDownAndThePreviousBrickFreezes) {
  Object& placed = placedBrick("2x2", kOpenGround, "-p");
  const Color own{0.2f, 0.4f, 0.9f, 1};
  placed.get<Renderer>()->setColor(own);
  Object& previous = selectedBrick("1x3");
  const Color previousColour = colorOf(previous);
  auto* audio = dynamic_cast<RecordingAudioDevice*>(&rt.audio());
  ASSERT_NE(audio, nullptr);
  // Drops sounds from the set-up, so the count below covers the press alone.
  audio->plays.clear();

  tapDown(placed);
  EXPECT_EQ(selected(), &placed);
  EXPECT_EQ(previous.tag(), "Untagged");
  EXPECT_FALSE(placed.get<Body>()->kinematic());
  EXPECT_EQ(colorOf(placed), kMagenta);
  ASSERT_EQ(audio->plays.size(), 1u);
  EXPECT_EQ(audio->plays[0].clip, placed.get<StackControl>()->sound->name);
  EXPECT_EQ(audio->plays[0].volume, 1.f);

  tapUp(placed);
  EXPECT_EQ(colorOf(placed), own);
  EXPECT_EQ(colorOf(previous), previousColour);
  // Freezing comes round every two seconds and not with the tap, so 2.1 s is enough to take in one
  // round.
  advance(2.1f);
  EXPECT_TRUE(previous.get<Body>()->kinematic());
  EXPECT_FALSE(placed.get<Body>()->kinematic());
}

TEST_F(Tap, PressOverTheUiSelectsNothing) {
  struct Case {
    const char* panelTag;  // an open panel with this tag, or ""
    size_t uiHits;         // raycast UI elements over the brick
    bool selects;
  };
  // Exactly two hits block the press: one or three still select. An open colour panel blocks it
  // even with no hits.
  const Case cases[] = {{"", 0, true},
                        {"", 1, true},
                        {"", 2, false},
                        {"", 3, true},
                        {"panelcolors", 0, false},
                        {"panelcolorsground", 0, false},
                        {"panelcolorssky", 0, false}};
  Object& placed = placedBrick("2x2", kOpenGround, "-p");
  Object& chosen = selectedBrick("1x3");
  ASSERT_EQ(uiHitsOver(placed), 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.panelTag) + " hits " + std::to_string(c.uiHits));
    Object& overlay = makeCanvas(rt, "Overlay", 50);
    // Anchors from 0 to 1 with zero size stretch each cover over the whole canvas, so each adds
    // one hit wherever the brick is drawn.
    for (size_t i = 0; i < c.uiHits; ++i)
      makePanel(rt, overlay,
                {.name = "Cover" + std::to_string(i),
                 .anchorMin = {0, 0},
                 .anchorMax = {1, 1},
                 .size = {0, 0}});
    if (*c.panelTag) rt.create("ColourPanel", &overlay).setTag(c.panelTag);
    ASSERT_EQ(uiHitsOver(placed), c.uiHits);

    tap(placed);
    EXPECT_EQ(selected(), c.selects ? &placed : &chosen);
    overlay.destroy();
    // Hands the selection back after a case in which the tap took it; otherwise a blocked tap in
    // the next case would find the wrong brick selected.
    placed.setTag("Untagged");
    chosen.setTag("selected");
    frames(1);
  }
}

TEST_F(Tap, OpenColourPanelBlocksTheTapButTheReleaseRestoresTheLastRecordedColour) {
  Object& placed = placedBrick("2x2", kOpenGround, "-p");
  Object& chosen = selectedBrick("1x3");
  const Color first{0.9f, 0.1f, 0.1f, 1}, later{0.1f, 0.9f, 0.1f, 1};
  placed.get<Renderer>()->setColor(first);

  gm().ShowColors();
  tap(placed);  // never recorded a colour: the release leaves it alone
  EXPECT_EQ(selected(), &chosen);
  EXPECT_EQ(colorOf(placed), first);

  // ShowColors toggles, so this second call closes the panel and the third opens it again.
  gm().ShowColors();
  tap(placed);  // records `first`
  EXPECT_EQ(selected(), &placed);
  placed.setTag("Untagged");
  chosen.setTag("selected");
  // Repainted without a press, so the recorded colour is still `first`; differing colours show
  // that the blocked tap's release wrote the old one back.
  placed.get<Renderer>()->setColor(later);
  gm().ShowColors();
  tap(placed);
  EXPECT_EQ(selected(), &chosen);
  EXPECT_EQ(colorOf(placed), first);
}

TEST_F(Tap, FirstChildKeepsItsOwnColour) {
  Object& window = placedBrick("Window", kOpenGround, "-w");
  selectedBrick("1x3");
  ASSERT_NE(window.child(0), nullptr);
  Renderer& pane = *window.child(0)->get<Renderer>();
  // Two different colours, so a release that gave the pane its parent's colour would show.
  const Color frame{0.9f, 0.9f, 0.2f, 1}, glass{0.3f, 0.6f, 1, 1};
  window.get<Renderer>()->setColor(frame);
  pane.setColor(glass);

  tapDown(window);
  EXPECT_EQ(colorOf(window), kMagenta);
  EXPECT_EQ(pane.color(), kMagenta);
  tapUp(window);
  EXPECT_EQ(colorOf(window), frame);
  EXPECT_EQ(pane.color(), glass);
}

TEST_F(Tap, OrbitCentreFollowsBricksHigherThanSevenAndGroundTiles) {
  selectedBrick("1x3");
  const Vec3 before = target();
  // The limit is strict: 7 leaves the centre alone and 7.5 moves it to (0, 7.5, 0). The brick's
  // own x of 0.125 and z of -8 are not taken over.
  for (auto [height, moves] : {std::pair{7.f, false}, std::pair{7.5f, true}}) {
    SCOPED_TRACE(height);
    Object& placed =
        placedBrick("2x2", {0.125f, height, -8}, "-h" + std::to_string(int(height * 10)));
    ASSERT_EQ(uiHitsOver(placed), 0u);
    tapDown(placed);
    EXPECT_EQ(target(), moves ? Vec3(0, height, 0) : before);
    tapUp(placed);
    placed.destroy();
    frames(1);
  }

  // Picks the tile nearest to (0, -1.22, -4). The column at x = -3.1 beats the one at 3.34, and
  // its row at z = -3.48 beats -4.77.
  Object* tile = nullptr;
  for (Object* t : rt.findAllWithTag("groundprt"))
    if (!tile || glm::length(t->position() - Vec3(0, -1.22f, -4)) <
                     glm::length(tile->position() - Vec3(0, -1.22f, -4)))
      tile = t;
  ASSERT_NE(tile, nullptr);
  ASSERT_FLOAT_EQ(tile->position().y, -1.22f);
  tile->setName("GroundPrt-tapped");
  ASSERT_EQ(uiHitsOver(*tile), 0u);
  // May be null, as the bricks tapped above took the selection and were destroyed; the check is
  // only that the tile changes nothing.
  Object* chosen = selected();
  const Color tileColour = colorOf(*tile);
  tapDown(*tile);
  // A tile puts the centre 8.3 above its own y (-1.22 + 8.3 = 7.08), where a high brick gives its
  // y unchanged.
  EXPECT_NEAR(target().y, 7.08f, 1e-5f);
  EXPECT_EQ(target().x, 0);
  EXPECT_EQ(target().z, 0);
  EXPECT_EQ(selected(), chosen);
  EXPECT_EQ(colorOf(*tile), tileColour);
  tapUp(*tile);
  EXPECT_EQ(colorOf(*tile), tileColour);
}

}  // namespace
}  // namespace tess
