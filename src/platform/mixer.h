// Mixes overlapping one-shot clips into interleaved float frames. add() runs on the game's
// thread, mix() on the audio thread; they share only a short hand-off queue, and mix() never
// waits for it (a voice added during a busy moment starts one buffer later). Clips at another
// rate than the output are resampled by linear interpolation while mixing.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio_device.h"

namespace tess {

class Mixer {
 public:
  static constexpr std::size_t kDefaultMaxVoices = 32;

  Mixer(int outputRate, int channels, std::size_t maxVoices = kDefaultMaxVoices);

  // Starts a voice at `volume` (may exceed 1; negative counts as 0). Returns false for an
  // empty clip or when maxVoices are sounding: playing voices are never cut.
  bool add(std::shared_ptr<const AudioClip> clip, float volume);

  // Writes `frames` frames of `channels` interleaved samples, each clamped to -1..1.
  void mix(float* out, std::size_t frames);

  // Voices sounding or about to start.
  std::size_t voices() const { return voices_.load(); }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    double position = 0;  // in clip samples
    double step = 1;      // clip samples per output frame
  };

  void takeQueued();
  void mixVoice(Voice& v, float* out, std::size_t frames) const;

  const int outputRate_;
  const int channels_;
  const std::size_t maxVoices_;
  std::atomic<std::size_t> voices_{0};

  std::mutex mutex_;
  std::vector<Voice> queued_;                               // guarded by mutex_
  std::vector<std::shared_ptr<const AudioClip>> finished_;  // guarded; freed by add(), not mix()

  std::vector<Voice> playing_;                              // audio thread only
  std::vector<std::shared_ptr<const AudioClip>> retiring_;  // audio thread only
};

}  // namespace tess
