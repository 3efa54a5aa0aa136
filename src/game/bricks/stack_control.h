// StackControl: every brick (and every ground tile) carries one. Lifts the selected brick
// onto a placed brick it runs into, freezes unselected bricks every 2 s, selects a tapped
// brick with a magenta highlight and plays its sound.
//
// The freezing check runs on each brick's own 2 s grid from its start. A placed brick that is
// frozen and not selected has nothing to check: its timer rests (a build of thousands costs
// nothing per frame) until the brick is selected or its body is changed, and then resumes on
// the same grid.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio_device.h"
#include "engine/object.h"

namespace tess {

class AudioSource;
class Body;

struct StackControlFields {
  std::shared_ptr<const AudioClip> sound;  // played when the brick is tapped
};

class StackControl final : public EditorComponent<StackControl, StackControlFields> {
 public:
  static constexpr std::string_view kTypeName = "StackControl";

 private:
  // Run-time state. The freezing timer's every tick reads the body: kept (first, near the
  // object's address) rather than looked up among the object's components; a component of
  // the same object lives as long as this one.
  Body* body_ = nullptr;
  TimerId freezing_ = 0;
  bool freezingRests_ = false;
  double firstFreezing_ = 0;  // the grid's first tick, runtime seconds

 public:
  Handle selectedobject;
  Handle target;
  Color lastitemcolor{0, 0, 0, 0};
  Color lastchildcolor{0, 0, 0, 0};
  bool basildi = false;
  float extrajump = 0;
  float resultsonuc = 0;
  Handle soundobject;
  ComponentRef<AudioSource> source;

  void onCreate() override;
  void onStart() override;
  void onContactStart(const Contact& contact) override;
  void onPress() override;
  void onRelease() override;
  void warmForTimers() const override;
  // After code other than this component changed the brick's tag or body: its checks go on.
  void resumeFreezing();

 private:
  void WaitKinet();
  void freezingTick();
  bool resting() const;
  void PlaySound();
  bool IsPointerOverUIObject();
};

}  // namespace tess
