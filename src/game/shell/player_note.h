// PlayerNote: a short line near the top of the screen saying what an action did ("Saved as
// Build 3") or that it failed, gone after a few seconds. It covers no control: of its places
// it takes the first with nothing under it, moving on (or going) when a panel comes there.
// Like every panel it keeps taps off the bricks. A scene that has one
// shows what tellPlayer says; without one the note is dropped.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"

namespace tess {

class Runtime;

struct PlayerNoteFields {
  Handle strip;  // shows while a note does
  Handle text;   // the UI text inside it
  float seconds = 3;
  std::vector<float> places;  // local heights of the strip to try, in order
};

class PlayerNote : public EditorComponent<PlayerNote, PlayerNoteFields> {
 public:
  static constexpr std::string_view kTypeName = "PlayerNote";

  void onStart() override;
  void onUpdate() override;
  void show(const std::string& line);

 private:
  // Puts the strip at its first free place; false when none is free.
  bool findPlace();
  double until_ = -1;
};

void tellPlayer(Runtime& rt, const std::string& line);

}  // namespace tess
