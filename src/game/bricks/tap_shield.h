// TapShield: keeps a tap anywhere on a UI panel off the bricks. A brick ignores a press that
// meets exactly two UI elements (StackControl's UI test); over a control on a panel that is
// the panel and the control, but between the controls only the panel. The shield lays
// invisible catchers over every part of its element that no control covers, so that each
// point of it meets one element more than the element itself: the control or a catcher.
//
// Controls are the element's direct children that take pointers somewhere in their subtree
// (a button, a shielded layout group), and `alsoOver`: controls elsewhere in the UI that lie
// over the element while they show.
//
// `underEverything` makes the element a surface under the whole UI (camera view's drag
// area, an element without an image of its own): every point of it then meets two UI
// elements, counting whatever other UI shows there; catchers fill up what is missing.
//
// The catchers follow the controls as they move, show or hide, and the screen as it changes
// size.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/object.h"
#include "engine/render_view.h"

namespace tess {

struct TapShieldFields {
  std::vector<Handle> alsoOver;
  bool underEverything = false;
};

class TapShield : public EditorComponent<TapShield, TapShieldFields> {
 public:
  static constexpr std::string_view kTypeName = "TapShield";

  void onStart() override { relayout(); }
  void onLateUpdate() override { relayout(); }
  // Lays the catchers again when the controls or the screen changed; cheap otherwise.
  void relayout();

 private:
  bool isCatcher(const Object& o) const;
  void findLiveCatchers();
  // The rects of the UI that already takes pointers over this element, one per element.
  std::vector<Rect> covering();
  // What the layout depends on, cheap to gather: the screen, and each control's place,
  // size and visibility.
  std::vector<float> signature();
  void collectOthers(const Object& o, std::vector<Rect>& out) const;

  std::vector<Handle> catchers_;
  std::vector<const Object*> liveCatchers_;  // of catchers_, sorted, as this relayout began
  std::vector<float> laidFor_;
  std::vector<Handle> canvases_;  // underEverything: every canvas, found again when objects come
  std::size_t scannedObjects_ = 0;
};

}  // namespace tess
