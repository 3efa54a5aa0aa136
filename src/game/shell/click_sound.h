// ClickSound: a button's audible click. Every click plays through the one shared audio
// source on the object tagged "SoundObject", as an overlapping one-shot whose loudness
// follows from the clip's name.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio_device.h"
#include "engine/audio_source.h"
#include "engine/object.h"

namespace tess {

class Button;

struct ClickSoundFields {
  std::shared_ptr<const AudioClip> sound;  // the clip this button plays
};

class ClickSound : public EditorComponent<ClickSound, ClickSoundFields> {
 public:
  static constexpr std::string_view kTypeName = "ClickSound";
  static constexpr const char* kSetupFailedLogLine = "ClickSound Hatası";

  // The volume factor for a clip name: the first table entry the name contains
  // (case-sensitive), else the default.
  static float volumeFor(std::string_view clipName);

  void onStart() override;

 private:
  void PlaySound();
  Button* button() const;

  ComponentRef<AudioSource> source;
  Handle soundobject;
};

}  // namespace tess
