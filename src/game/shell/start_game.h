// The loading screen: StartGame opens the build scene one second after the screen starts;
// LoadingBar fills its bar over the same second so the wait reads as progress, or as far as
// it is told when the screen stands for real work.
#pragma once

#include <string_view>

#include "engine/object.h"

namespace tess {

struct StartGameFields {};

class StartGame : public EditorComponent<StartGame, StartGameFields> {
 public:
  static constexpr std::string_view kTypeName = "StartGame";
  static constexpr float kSeconds = 1;
  void onStart() override;

 private:
  Routine openBuildScene();
};

struct LoadingBarFields {
  Handle barFill;     // the bar's filling part, anchored at its left end
  float width = 400;  // the fill's width when full
  float seconds = StartGame::kSeconds;
};

class LoadingBar : public EditorComponent<LoadingBar, LoadingBarFields> {
 public:
  static constexpr std::string_view kTypeName = "LoadingBar";
  void onUpdate() override;
  void show(float done);  // 0 to 1
};

}  // namespace tess
