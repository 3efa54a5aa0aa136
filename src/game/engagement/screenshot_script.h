// ScreenShotScript: takes a picture of the screen as drawn, previews it and shares the file.
// The capture package writes the frame at the end of the frame, loads the file about a
// second later and hands over the picture; this component arranges the screen around it.
#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/render_view.h"

namespace tess {

class Operations;

struct ScreenShotScriptFields {
  Handle pictureHolder;  // a UI image; its object shows and hides with the picture
  Handle panelScreenShot;
  Handle panelFooter;  // shown while the capture is taken
  Handle btnBack;      // hidden while the capture is taken
  Handle imgTakeShot;  // the shutter button: hidden too, it is no part of the picture
};

class ScreenShotScript : public EditorComponent<ScreenShotScript, ScreenShotScriptFields> {
 public:
  static constexpr std::string_view kTypeName = "ScreenShotScript";
  // How long the screen waits in the capturing state for a picture that never comes.
  static constexpr float kGiveUpAfter = 4.f;

  void onStart() override;

  void TakeScreenshot();
  void Cancel();
  void Share();
  void ClosePanelScreenShot();

  std::string picturePath() const;

 private:
  void ShowPictureHolder(bool visible);
  void ScreenshotCaptured(std::shared_ptr<Picture> picture);
  Routine captureAndLoad(unsigned long long generation);
  Routine restoreIfStranded(unsigned long long generation);
  void restoreScreen();

  unsigned long long captures = 0;   // started so far
  unsigned long long delivered = 0;  // the latest capture whose picture arrived
};

void registerScreenShotOperations(Operations& ops);

}  // namespace tess
