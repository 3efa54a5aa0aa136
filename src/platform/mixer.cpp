/*
 * Plays clips by adding their samples into the output buffer, with each voice remembering how far
 * it has got. A voice moves from queued_ to playing_ in takeQueued(), and its clip goes back
 * through retiring_ and finished_, so that add() drops the mixer's reference and not the audio
 * thread.
 */
#include "platform/mixer.h"

#include <algorithm>

namespace tess {

Mixer::Mixer(int outputRate, int channels, std::size_t maxVoices)
    : outputRate_(std::max(outputRate, 1)),
      channels_(std::max(channels, 1)),
      maxVoices_(maxVoices) {
  // Capacity up front so the audio thread never allocates.
  queued_.reserve(maxVoices_);
  playing_.reserve(maxVoices_);
  finished_.reserve(maxVoices_ * 2);
  retiring_.reserve(maxVoices_ * 2);
}

bool Mixer::add(std::shared_ptr<const AudioClip> clip, float volume) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return false;
  std::vector<std::shared_ptr<const AudioClip>> release;  // freed after the lock
  {
    std::lock_guard lock(mutex_);
    release.reserve(finished_.size());
    // Moved one by one instead of swapped, so finished_ keeps its reserved capacity.
    for (auto& c : finished_) release.push_back(std::move(c));
    finished_.clear();
    if (voices_.load() >= maxVoices_) return false;
    // A clip at 22050 played at 44100 steps by 0.5, so each sample spans two frames.
    double step = double(clip->sampleRate) / double(outputRate_);
    queued_.push_back({std::move(clip), std::max(volume, 0.f), 0.0, step});
    ++voices_;
  }
  return true;
}

void Mixer::takeQueued() {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  for (Voice& v : queued_) playing_.push_back(std::move(v));
  queued_.clear();
  for (auto& c : retiring_) finished_.push_back(std::move(c));
  retiring_.clear();
}

void Mixer::mixVoice(Voice& v, float* out, std::size_t frames) const {
  const std::vector<float>& s = v.clip->samples;
  const std::size_t n = s.size();
  for (std::size_t f = 0; f < frames; ++f) {
    std::size_t i = std::size_t(v.position);
    if (i >= n) break;
    float frac = float(v.position - double(i));
    // Past the last sample the voice fades toward silence.
    float next = i + 1 < n ? s[i + 1] : 0.f;
    float sample = (s[i] + (next - s[i]) * frac) * v.volume;
    for (int c = 0; c < channels_; ++c) out[f * std::size_t(channels_) + std::size_t(c)] += sample;
    v.position += v.step;
  }
}

void Mixer::mix(float* out, std::size_t frames) {
  takeQueued();
  std::fill(out, out + frames * std::size_t(channels_), 0.f);
  for (Voice& v : playing_) mixVoice(v, out, frames);
  for (std::size_t i = 0; i < frames * std::size_t(channels_); ++i)
    out[i] = std::clamp(out[i], -1.f, 1.f);

  // Matches the stop test in mixVoice().
  auto done = [](const Voice& v) { return v.position >= double(v.clip->samples.size()); };
  for (Voice& v : playing_) {
    // Moving the pointer out leaves it null, which marks the voice for removal below.
    if (done(v)) retiring_.push_back(std::move(v.clip));
  }
  std::size_t before = playing_.size();
  playing_.erase(
      std::remove_if(playing_.begin(), playing_.end(), [](const Voice& v) { return !v.clip; }),
      playing_.end());
  voices_ -= before - playing_.size();
}

}  // namespace tess
