// PlayerNote: a short line at the top of the screen saying what an action did ("Saved as
// Build 3") or that it failed, gone after a few seconds. It takes no pointers, so it never
// stands in a tap's way. A scene that has one shows what tellPlayer says; without one the
// note is dropped.
#pragma once

#include <string>

#include "engine/object.h"

namespace tess {

class Runtime;

struct PlayerNoteFields {
  Handle strip;  // shows while a note does
  Handle text;   // the UI text inside it
  float seconds = 3;
};

class PlayerNote : public EditorComponent<PlayerNote, PlayerNoteFields> {
 public:
  static constexpr std::string_view kTypeName = "PlayerNote";

  void onStart() override;
  void onUpdate() override;
  void show(const std::string& line);

 private:
  double until_ = -1;
};

void tellPlayer(Runtime& rt, const std::string& line);

}  // namespace tess
