// FirstStartHint: the first time a player comes into the build scene (past the menu's
// consent), a few words point at the catalogue, the arrows and Stack, where a newcomer would
// otherwise not know where to begin.
// Shown once (the store remembers it under our own key) until its "Got it" button; it steps
// aside while a panel or dialog is open.
#pragma once

#include "engine/object.h"

namespace tess {

class Operations;

struct FirstStartHintFields {
  Handle PanelHint;  // the hint: the card with its button and the pointers to three controls
};

class FirstStartHint : public EditorComponent<FirstStartHint, FirstStartHintFields> {
 public:
  static constexpr std::string_view kTypeName = "FirstStartHint";
  static constexpr const char* kShownKey = "tessellon.firstStartHint";

  void onStart() override;
  void onUpdate() override;
  void CloseHint();
};

void registerFirstStartHintOperations(Operations& ops);

}  // namespace tess
