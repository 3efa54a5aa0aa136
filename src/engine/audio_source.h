// An audio source on a scene object: one clip, and overlapping one-shots of any clip.
#pragma once

#include <memory>

#include "engine/audio_device.h"
#include "engine/component.h"

namespace tess {

struct AudioSourceFields {
  std::shared_ptr<const AudioClip> clip;
  bool playOnStart = false;
};

class AudioSource final : public EditorComponent<AudioSource, AudioSourceFields> {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";
  void playOneShot(const std::shared_ptr<const AudioClip>& c, float volume = 1);
  void onStart() override;
};

}  // namespace tess
