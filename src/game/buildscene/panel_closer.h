// PanelCloser: a tap outside the topmost open panel or dialog closes it: a tap on the bare
// build view, or on the dimmed screen a dialog's card stands on. A tap on a control does
// what the control does, and one on another panel closes nothing. It closes on the release, so that
// what the press met (a brick under an open colour panel) is judged with the panel still open.
// Lives on the object tagged "managerobject", beside GameManager.
#pragma once

#include <map>

#include "engine/object.h"

namespace tess {

class PanelCloser : public Component {
 public:
  static constexpr std::string_view kTypeName = "PanelCloser";
  std::string_view typeName() const override { return kTypeName; }
  std::unique_ptr<Component> clone() const override { return std::make_unique<PanelCloser>(); }

  void onUpdate() override;

 private:
  // The open panel a press went down outside of, by pointer.
  std::map<int, Handle> pressedOutside_;
};

}  // namespace tess
