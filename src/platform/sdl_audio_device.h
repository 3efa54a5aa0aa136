// The windowed game's audio device: SDL's default output (48 kHz float asked for; whatever
// rate and channel count the device gives is used), mixing overlapping one-shots. The device
// is opened on first need (open(), or the first play()), so a start that never sounds pays
// nothing for it. When no device can be opened it stays silent and every call is harmless.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/audio_device.h"
#include "platform/mixer.h"

namespace tess {

class SdlAudioDevice : public AudioDevice {
 public:
  explicit SdlAudioDevice(std::size_t maxVoices = Mixer::kDefaultMaxVoices);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the device now; later calls (and a failed first try) do nothing.
  void open();
  void play(std::shared_ptr<const AudioClip> clip, float volume) override;

  bool isOpen() const { return device_ != 0; }
  int sampleRate() const { return sampleRate_; }  // 0 when silent
  int channels() const { return channels_; }

 private:
  static void callback(void* self, Uint8* stream, int bytes);

  std::size_t maxVoices_;
  bool tried_ = false;
  bool subsystemStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0, channels_ = 0;
  std::unique_ptr<Mixer> mixer_;
};

}  // namespace tess
