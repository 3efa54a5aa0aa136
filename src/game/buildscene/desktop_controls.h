// DesktopControls: the keyboard and mouse beside the touch controls. Every key calls the
// operation its button calls, so a key and its button do the same. Lives on the object
// tagged "managerobject".
//
//   arrows, W A S D   step the selected brick (camera-relative, as the arrow buttons; held
//                     2 s, they repeat every 0.3 s as a held arrow button does)
//   Q, E              turn it left, right          Space   stack a copy (the copy button)
//   Delete            remove it                    1..9    the last nine kinds spawned
//   Ctrl+Z            undo                         Ctrl+Shift+Z   redo
//   right-drag        orbit in quarter turns       wheel   zoom within limits
//   F1                the help overlay listing these keys
//
// The brick keys act in the build view only, and not while a dialog covers it: in the
// camera view the arrows belong to the camera. Escape stays the back key (GameManager).
#pragma once

#include <array>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"

namespace tess {

class MoveStack;
class Operations;

struct DesktopControlsFields {
  Handle PanelHelp;                 // the key list that F1 shows and hides
  float orbitDragPixels = 160;      // a horizontal right-drag this long is a quarter turn
  float zoomStep = 1.5f;            // camera travel along its view per wheel notch
  float zoomIn = 12, zoomOut = 10;  // how far from its start it may travel either way
};

class DesktopControls : public EditorComponent<DesktopControls, DesktopControlsFields> {
 public:
  static constexpr std::string_view kTypeName = "DesktopControls";
  static constexpr int kRecent = 9;

  void onUpdate() override;
  void ShowHelp();  // toggles the help overlay

  // The kinds keys 1..9 spawn: the last nine spawned, most recent first, then the lowest
  // kinds not among them.
  std::array<int, kRecent> recentKinds() const;
  void noteSpawn(int kind);
  float zoom() const { return zoom_; }  // camera travel so far, + toward the view

 private:
  void brickKeys();
  void repeatHeldSteps();
  void orbitByDrag();
  void zoomByWheel();
  bool buildViewFree() const;

  struct Hold {
    Key key;
    void (MoveStack::*step)();
    double since;
    int repeats;
  };
  std::vector<Hold> holds_;  // step keys held down, oldest first
  std::vector<int> recent_;
  bool dragging_ = false;
  float dragX_ = 0, lastX_ = 0;
  float zoom_ = 0;
};

// GameManager's spawn tells the controls which kind it made.
void noteSpawnedKind(Object& manager, int kind);

void registerDesktopControlsOperations(Operations& ops);

}  // namespace tess
