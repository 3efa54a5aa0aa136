// An audio source on a scene object: one clip, and overlapping one-shots of any clip.
#pragma once

#include <memory>

#include "engine/audio.h"
#include "engine/component.h"

namespace tess {

class AudioSource : public Component {
 public:
  TESS_COMPONENT(AudioSource)
  std::unique_ptr<Component> clone() const override;

  std::shared_ptr<const AudioClip> clip;
  bool playOnStart = false;
  void playOneShot(const std::shared_ptr<const AudioClip>& c, float volume = 1);
  void onStart() override;
};

}  // namespace tess
