// No tap on a drawn control or its panel reaches a brick or the plate: every point of them
// meets exactly the two UI elements that make a brick ignore a press, open scene fewer.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "brick_scene.h"
#include "content/ui_builder.h"
#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {
namespace {

class UiTaps : public BrickScene {
 protected:
  static constexpr const char* kOk = R"({"ok":true})";

  // What the player sees of the UI: shown images that are not fully transparent, and texts.
  std::vector<Object*> drawnElements() {
    std::vector<Object*> out;
    for (Object* o : rt.all()) {
      const Image* img = o->get<Image>();
      const bool seen = (img && (img->color.a > 0 || img->icon != kNoMesh)) || o->get<Text>();
      if (seen && o->get<UIRect>() && rt.uiShown(*o)) out.push_back(o);
    }
    return out;
  }
  // Whole-pixel points over a rect, `step` apart, edges included.
  static std::vector<Vec2> pointsOver(const Rect& r, float step) {
    std::vector<Vec2> out;
    // On a grid anchored at the screen's origin, so that overlapping rects share points.
    for (float y = std::ceil(r.y / step) * step; y < r.y + r.h; y += step)
      for (float x = std::ceil(r.x / step) * step; x < r.x + r.w; x += step) out.push_back({x, y});
    return out;
  }
  bool overAButton(Vec2 p) {
    auto hits = rt.uiRaycast(p);
    for (Object* o = hits.empty() ? nullptr : hits.front(); o; o = o->parent())
      if (o->get<Button>()) return true;
    return false;
  }
  // Every point of what is drawn meets exactly two UI elements. Leaks hide at the edges of
  // the controls, so the points within a few pixels of an edge lie 4 apart (the narrowest gap
  // between two controls is 4), the rest 12.
  void expectEveryDrawnPointShielded(const std::string& state) {
    auto drawn = drawnElements();
    ASSERT_FALSE(drawn.empty()) << state;
    std::vector<Rect> rects;
    for (Object* o : drawn) rects.push_back(rt.screenRect(*o));
    auto nearAnEdge = [&](Vec2 p) {
      for (const Rect& r : rects) {
        const bool acrossX = p.x > r.x - 6 && p.x < r.x + r.w + 6;
        const bool acrossY = p.y > r.y - 6 && p.y < r.y + r.h + 6;
        if ((acrossY && (std::fabs(p.x - r.x) < 6 || std::fabs(p.x - r.x - r.w) < 6)) ||
            (acrossX && (std::fabs(p.y - r.y) < 6 || std::fabs(p.y - r.y - r.h) < 6)))
          return true;
      }
      return false;
    };
    std::set<std::pair<float, float>> seen;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      int leaks = 0;
      Vec2 first{0};
      for (Vec2 p : pointsOver(rects[i], 4)) {
        if (!seen.insert({p.x, p.y}).second) continue;
        if (std::fmod(p.x, 12.f) != 0 || std::fmod(p.y, 12.f) != 0) {
          if (!nearAnEdge(p)) continue;
        }
        if (rt.uiRaycast(p).size() == 2) continue;
        if (leaks++ == 0) first = p;
      }
      EXPECT_EQ(leaks, 0) << state << ": " << drawn[i]->name() << " lets taps through, first at "
                          << first.x << ", " << first.y;
    }
  }
  Vec3 target() { return rt.findWithTag("Target")->position(); }
  void tapAt(Vec2 p) {
    const std::string at = std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
    ASSERT_EQ(run("pointer " + at + " down"), kOk);
    ASSERT_EQ(run("pointer " + at + " up"), kOk);
  }
};

TEST_F(UiTaps, EveryDrawnControlAndPanelKeepsTapsOffTheBricksInEveryView) {
  expectEveryDrawnPointShielded("build view");
  // Open scene lets taps through: anywhere outside what is drawn meets fewer than two.
  std::vector<Rect> drawn;
  for (Object* o : drawnElements()) drawn.push_back(rt.screenRect(*o));
  int open = 0;
  for (Vec2 p : pointsOver({0, 0, 1280, 720}, 16)) {
    if (std::any_of(drawn.begin(), drawn.end(), [&](const Rect& r) { return r.contains(p); }))
      continue;
    ++open;
    EXPECT_LT(rt.uiRaycast(p).size(), 2u) << "open scene at " << p.x << ", " << p.y;
  }
  EXPECT_GT(open, 1000);

  ASSERT_EQ(run("press btnBricks"), kOk);
  ASSERT_TRUE(find("PanelBricks")->activeInHierarchy());
  ASSERT_TRUE(find("AdBanner")->activeInHierarchy());
  expectEveryDrawnPointShielded("brick panel open");
  for (int i = 0; i < 12; ++i) ASSERT_EQ(run("press ButtonScrollDown"), kOk);
  ASSERT_GT(gm().panelNotches(), 0);
  expectEveryDrawnPointShielded("brick panel scrolled");
  ASSERT_EQ(run("press btnBricks"), kOk);

  gm().ShowColors();
  frames(1);
  expectEveryDrawnPointShielded("colour panel open");
  gm().ShowColors();
  frames(1);

  // The panels that open over the build: each in turn, closed again by the same call.
  struct Opened {
    const char* name;
    const char* open;   // the call that shows it
    const char* close;  // the command that closes it
  };
  const Opened panels[] = {
      {"pause panel", "GameManager.ShowPauseMenu", "key back"},
      {"restart question", "GameManager.ShowRestartMenu", "key back"},
      {"exit question", "GameManager.ShowExitPanel", "call GameManager.ShowExitPanel"},
      {"ground panel", "GameManager.PanelGroundShow", "key back"},
      {"sky panel", "GameManager.PanelSkyShow", "key back"},
      {"rating panel", "GameManager.ShowRateUsPanel", "call GameManager.CloseRatePanel"},
      {"save panel with a build", "GameManager.SaveScene", "call GameManager.ShowSaveMenu"},
  };
  for (const Opened& p : panels) {
    if (std::string(p.open) == "GameManager.SaveScene") {
      ASSERT_EQ(run("call GameManager.ShowSaveMenu"), kOk);
    }
    ASSERT_EQ(run(std::string("call ") + p.open), kOk) << p.name;
    frames(1);
    expectEveryDrawnPointShielded(p.name);
    ASSERT_EQ(run(p.close), kOk) << p.name;
    frames(1);
  }

  ASSERT_EQ(run("press btnCameraView"), kOk);
  frames(1);
  ASSERT_TRUE(find("btnBack")->activeInHierarchy());
  expectEveryDrawnPointShielded("camera view");
  // Camera view is for looking: a press anywhere starts a drag, never a tap on the scene.
  for (Vec2 p : pointsOver({0, 0, 1280, 720}, 40)) EXPECT_EQ(rt.uiRaycast(p).size(), 2u);

  // What else shows there counts in: the banner left on from the brick panel, and a panel
  // of its own over the view (as a picture preview would be).
  ASSERT_EQ(run("press btnBack"), kOk);
  ASSERT_EQ(run("press btnBricks"), kOk);
  ASSERT_EQ(run("press btnCameraView"), kOk);
  Object& overlay = makeCanvas(rt, "Overlay", 7);
  Object& preview = makePanel(
      rt, overlay,
      {.name = "Preview", .size = {400, 300}, .color = {0.2f, 0.2f, 0.2f, 1}, .shield = true});
  makeButton(rt, preview, {.name = "PreviewClose", .pos = {150, 100}, .size = {60, 60}});
  frames(2);
  ASSERT_TRUE(find("AdBanner")->activeInHierarchy());
  expectEveryDrawnPointShielded("camera view with the banner and a preview");
}

// The catchers follow the screen: on a phone-shaped screen that scales the UI by a fraction,
// resized while the game runs, the brick panel and the pads are as tight.
TEST_F(UiTaps, AResizedScreenStaysShielded) {
  ASSERT_EQ(run("press btnBricks"), kOk);
  rt.setScreenSize(1000, 460);
  frames(2);
  expectEveryDrawnPointShielded("brick panel open at 1000x460");
  ASSERT_EQ(run("press btnBricks"), kOk);
  ASSERT_EQ(run("press btnCameraView"), kOk);
  rt.setScreenSize(1280, 720);
  frames(2);
  rt.setScreenSize(1600, 720);  // wider: the canvas grows sideways
  frames(2);
  for (Vec2 p : pointsOver({0, 0, 1600, 720}, 20))
    ASSERT_EQ(rt.uiRaycast(p).size(), 2u) << "camera view at " << p.x << ", " << p.y;
}

// Real taps on the backgrounds and gaps of the build controls, over the plate and a brick
// standing behind the arrow pad: the selection and the orbit centre stay as they are.
TEST_F(UiTaps, TapsBetweenTheControlsReachNoBrickAndMoveNoOrbitCentre) {
  Object& chosen = selectedBrick("1x3");
  ASSERT_EQ(run("press btnBricks"), kOk);  // the catalogue and the banner show too
  const Vec3 centre = target();
  int tapped = 0;
  for (const char* panel :
       {"PanelArrows", "PanelActions", "PanelTools", "PanelBricks", "panelBannerBg"})
    for (Vec2 p : pointsOver(rt.screenRect(*find(panel)), 12)) {
      if (overAButton(p)) continue;
      tapAt(p);
      ++tapped;
      ASSERT_EQ(selected(), &chosen) << panel << " at " << p.x << ", " << p.y;
      ASSERT_EQ(target(), centre) << panel << " at " << p.x << ", " << p.y;
    }
  EXPECT_GT(tapped, 500);

  // The same tap on open ground does move the orbit centre: the taps above were heard.
  ASSERT_EQ(run("press btnBricks"), kOk);
  tapAt({640, 400});
  EXPECT_NE(target(), centre);
}

}  // namespace
}  // namespace tess
