#include "platform/sdl_audio_device.h"

#include <cstdio>

namespace tess {

SdlAudioDevice::SdlAudioDevice(std::size_t maxVoices) : maxVoices_(maxVoices) {}

void SdlAudioDevice::open() {
  if (tried_) return;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "platform: no audio (%s); playing silently\n", SDL_GetError());
    return;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 10 ms: short enough for taps to feel immediate
  want.callback = &SdlAudioDevice::callback;
  want.userdata = this;
  // The format stays float (SDL converts if it must); rate and channels are taken as given.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "platform: no audio device (%s); playing silently\n", SDL_GetError());
    return;
  }
  sampleRate_ = have.freq;
  channels_ = have.channels;
  mixer_ = std::make_unique<Mixer>(sampleRate_, channels_, maxVoices_);
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::play(std::shared_ptr<const AudioClip> clip, float volume) {
  open();
  if (mixer_) mixer_->add(std::move(clip), volume);
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  std::size_t frames = std::size_t(bytes) / (sizeof(float) * std::size_t(device->channels_));
  device->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace tess
