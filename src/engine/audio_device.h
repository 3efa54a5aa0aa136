// Audio clips and the device that mixes them. The engine holds one AudioDevice; the
// windowed game plugs in SDL's, headless runs a recording null device.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tess {

struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  std::vector<float> samples;  // mono, -1..1
  float seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Overlapping one-shot: never cuts what is already playing. volume may exceed 1.
  virtual void play(std::shared_ptr<const AudioClip> clip, float volume) = 0;
};

// Keeps a record of what was played (tests read it); makes no sound.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Play {
    std::string clip;
    float volume;
  };
  void play(std::shared_ptr<const AudioClip> clip, float volume) override {
    plays.push_back({clip ? clip->name : std::string(), volume});
  }
  std::vector<Play> plays;
};

}  // namespace tess
