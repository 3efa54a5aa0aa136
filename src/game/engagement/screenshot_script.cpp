/*
 * Runs a screenshot from button press to preview. TakeScreenshot arranges the panels and starts
 * two routines with the same generation number: one captures, reloads and shows the picture, the
 * other brings the normal controls back if no picture has arrived in time. The counters captures
 * and delivered tell the routines of overlapping shots apart.
 */
#include "game/engagement/screenshot_script.h"

#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/shell/player_note.h"

namespace tess {

namespace {

void show(const Handle& h, bool visible) {
  if (Object* o = h.get()) o->setActive(visible);
}

}  // namespace

std::string ScreenShotScript::picturePath() const {
  const std::string& dir = runtime().services().dataDir;
  // With an empty data directory this gives ./Screenshot.png. The name is the same for every shot,
  // so capturing, loading and Share all mean one file.
  return (dir.empty() ? std::string(".") : dir) + "/Screenshot.png";
}

void ScreenShotScript::onStart() { ShowPictureHolder(false); }

void ScreenShotScript::TakeScreenshot() {
  show(panelFooter, true);
  show(btnBack, false);
  show(imgTakeShot, false);
  const unsigned long long generation = ++captures;
  startRoutine(captureAndLoad(generation));
  startRoutine(restoreIfStranded(generation));
}

// What the capture package does: the frame as drawn at the end of this frame goes to the
// file; a second later the file is read back and handed over, or the failure logged.
Routine ScreenShotScript::captureAndLoad(unsigned long long generation) {
  // Waiting for the end of the frame lets the panel changes made in TakeScreenshot be drawn before
  // the capture.
  co_await EndOfFrame{};
  ScreenCapture& capture = *runtime().services().capture;
  const std::string path = picturePath();
  const bool written = capture.captureFrame(path);
  if (!written) runtime().log().write("Screenshot could not be saved: " + path);
  co_await WaitSeconds{1.f};
  // After a failed write the file is not read, since an earlier shot may still lie at the same
  // path and would pass for the new one.
  std::shared_ptr<Picture> picture = written ? capture.loadPicture(path) : nullptr;
  if (!picture) {
    runtime().log().write("Screenshot could not be loaded: " + path);
    tellPlayer(runtime(), written ? "The screenshot could not be loaded"
                                  : "The screenshot could not be saved");
    co_return;
  }
  // Shots can overlap, and max keeps the value from going back: if 2 has arrived and 1 comes late,
  // it stays 2.
  delivered = std::max(delivered, generation);
  ScreenshotCaptured(std::move(picture));
}

// A picture that never arrives must not leave the player without the back button.
Routine ScreenShotScript::restoreIfStranded(unsigned long long generation) {
  co_await WaitSeconds{kGiveUpAfter};
  // Acts only for the newest shot. If shot 2 starts two seconds after shot 1, the timer of shot 1
  // finds captures at 2 and does nothing; shot 2's own timer decides two seconds later.
  if (delivered < generation && captures == generation) restoreScreen();
}

void ScreenShotScript::ScreenshotCaptured(std::shared_ptr<Picture> picture) {
  if (!picture) return;
  if (Object* o = pictureHolder.get()) {
    if (Image* image = o->get<Image>()) image->picture = std::move(picture);
  }
  ShowPictureHolder(true);
  show(panelScreenShot, true);
  restoreScreen();
}

void ScreenShotScript::restoreScreen() {
  show(panelFooter, false);
  show(btnBack, true);
  show(imgTakeShot, true);
}

void ScreenShotScript::ShowPictureHolder(bool visible) { show(pictureHolder, visible); }
void ScreenShotScript::Cancel() { ShowPictureHolder(false); }
void ScreenShotScript::Share() { runtime().services().share->shareFile(picturePath()); }
void ScreenShotScript::ClosePanelScreenShot() { show(panelScreenShot, false); }

void registerScreenShotOperations(Operations& ops) {
  ops.add<ScreenShotScript>("TakeScreenshot", &ScreenShotScript::TakeScreenshot);
  ops.add<ScreenShotScript>("Cancel", &ScreenShotScript::Cancel);
  ops.add<ScreenShotScript>("Share", &ScreenShotScript::Share);
  ops.add<ScreenShotScript>("ClosePanelScreenShot", &ScreenShotScript::ClosePanelScreenShot);
}

}  // namespace tess
