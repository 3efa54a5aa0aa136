// What a newcomer meets in the build scene: the first-start hint (once, after the consent,
// until dismissed), a note after a save and after a screenshot that failed, the shutter
// kept out of its own picture, and layouts where the plate is whole and nothing added
// covers a control, at 16:9, 4:3 and a phone's 19.5:9.
#include <string>
#include <vector>

#include "build_fixture.h"
#include "engine/camera.h"
#include "engine/recording_services.h"
#include "engine/ui.h"
#include "game/buildscene/first_start_hint.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

const std::string kOk = "{\"ok\":true}";

bool shown(Object* o) { return o && o->activeInHierarchy(); }

class FirstMinutes : public BuildScene {
 protected:
  void run_(const std::string& line) { ASSERT_EQ(run(line), kOk) << line; }
  std::string note() {
    Object* strip = find("PlayerNoteStrip");
    Object* text = find("PlayerNoteText");
    return shown(strip) && text ? text->get<Text>()->text : "";
  }
};

class AfterTheConsent : public FirstMinutes {
 protected:
  void beforeLoad() override { rt.settings().setInt("PolicyAgreed", 1); }
};

TEST_F(AfterTheConsent, TheHintShowsOnceStepsAsideForPanelsAndGoesWithItsButton) {
  EXPECT_TRUE(shown(find("PanelHint")));
  EXPECT_TRUE(shown(find("HintCard")));
  EXPECT_EQ(rt.settings().getInt(FirstStartHint::kShownKey), 1);
  for (const char* part : {"HintCatalogue", "HintArrows", "HintStack", "ButtonHintClose"})
    EXPECT_TRUE(shown(find(part))) << part;
  // Over a panel it steps aside, so that its button lies over no other control.
  run_("press btnBricks");
  EXPECT_FALSE(shown(find("HintCard")));
  run_("press btnBricks");
  EXPECT_TRUE(shown(find("HintCard")));
  run_("press ButtonHintClose");
  EXPECT_FALSE(shown(find("PanelHint")));
  // Once is once: the next start does without it.
  run_("load MainScene");
  run_("frames 2");
  EXPECT_FALSE(shown(find("PanelHint")));
}

TEST_F(FirstMinutes, ABuildSceneStartedStraightHasNoNewcomerToGreet) {
  EXPECT_FALSE(shown(find("PanelHint")));
  EXPECT_EQ(rt.settings().getInt(FirstStartHint::kShownKey), 0);
}

TEST_F(FirstMinutes, ASaveAndAFailedScreenshotSaySoForAFewSeconds) {
  run_("press btnSaveMenu");
  run_("press buttonSave");
  EXPECT_EQ(note(), "Saved as Build 1");
  advance(3.5f);
  EXPECT_EQ(note(), "");
  run_("press ButtonCloseSaveMenu");

  auto& capture = static_cast<RecordingScreenCapture&>(*rt.services().capture);
  capture.failCapture = true;
  run_("press btnCameraView");
  run_("press imgTakeShot");
  advance(1.5f);
  EXPECT_EQ(note(), "The screenshot could not be saved");
}

TEST_F(FirstMinutes, TheShutterIsNoPartOfItsPicture) {
  run_("press btnCameraView");
  ASSERT_TRUE(shown(find("imgTakeShot")));
  run_("call ScreenShotScript.TakeScreenshot");
  EXPECT_FALSE(shown(find("imgTakeShot"))) << "hidden for the frame the capture takes";
  advance(1.5f);
  EXPECT_TRUE(shown(find("imgTakeShot")));
  EXPECT_TRUE(shown(find("panelScreenShot")));
  // The preview stands clear of it.
  const Rect preview = rt.screenRect(*find("panelScreenShot"));
  const Rect shutter = rt.screenRect(*find("imgTakeShot"));
  EXPECT_LE(preview.y + preview.h, shutter.y);
}

// What a button says: its label and caption, joined.
std::string says(Runtime& rt, const std::string& button) {
  std::string out;
  for (const char* part : {"Label", "Caption"})
    if (Object* o = rt.find(button + part))
      if (const Text* t = o->get<Text>()) out += (out.empty() ? "" : " ") + t->text;
  return out;
}

TEST_F(FirstMinutes, TheButtonsSayWhatTheyDoAndTheTwoKindsOfTurnAreToldApart) {
  struct Row {
    const char* button;
    const char* words;
  };
  const Row rows[] = {
      {"btnBricks", "Bricks"},
      {"ButtonTabBricks", "Brick\ncolour"},
      {"ButtonTabGround", "Ground\ncolour"},
      {"ButtonTabSky", "Sky\ncolour"},
      {"ButtonTurnLeft", "turn brick"},
      {"ButtonTurnRight", "turn brick"},
      {"ButtonCameraLeft", "orbit view"},
      {"ButtonCameraRight", "orbit view"},
      {"btnCameraView", "look around"},
      {"ButtonDelete", "remove"},
      {"ButtonCopy", "Stack"},
  };
  for (const Row& r : rows)
    EXPECT_NE(says(rt, r.button).find(r.words), std::string::npos)
        << r.button << ": " << says(rt, r.button);
}

bool within(const Object* o, const Object& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(AfterTheConsent, AtEveryScreenShapeThePlateIsWholeAndTheAddedPanelsCoverNoControl) {
  struct Screen {
    int w, h;
  };
  const Screen screens[] = {{1280, 720}, {1024, 768}, {844, 390}};
  run_("key f1");  // the key list, beside the hint
  for (const Screen& s : screens) {
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    rt.setScreenSize(s.w, s.h);
    frames(2);
    // Every corner of every ground tile projects onto the screen, in front of the camera.
    const Camera* camera = this->camera().get<Camera>();
    for (Object* tile : rt.findAllWithTag("groundprt")) {
      const Aabb box = tile->get<Renderer>()->bounds();
      for (float x : {box.min.x, box.max.x})
        for (float z : {box.min.z, box.max.z}) {
          const Vec3 p = camera->worldToScreen({x, box.max.y, z});
          ASSERT_GT(p.z, 0) << size;
          EXPECT_TRUE(p.x >= 0 && p.x <= float(s.w) && p.y >= 0 && p.y <= float(s.h))
              << size << ": a plate corner at " << p.x << ", " << p.y;
        }
    }
    // The key list and the hint lie over no control of the build view.
    std::vector<Object*> added;
    for (const char* name : {"PanelHelp", "HintCard", "HintCatalogue", "HintArrows", "HintStack"})
      added.push_back(find(name));
    for (Object* o : rt.all()) {
      if (!o->get<Button>() || !rt.uiShown(*o)) continue;
      for (Object* a : added) {
        if (!a || !shown(a) || within(o, *a)) continue;
        EXPECT_FALSE(overlaps(rt.screenRect(*a), rt.screenRect(*o)))
            << size << ": " << a->name() << " over " << o->name();
      }
    }
  }
}

}  // namespace
}  // namespace tess
