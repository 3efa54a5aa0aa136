/*
 * Hands clips to the runtime's audio device; a null clip is skipped, so an unset source stays
 * silent.
 */
#include "engine/audio_source.h"

#include "engine/object.h"
#include "engine/runtime.h"

namespace tess {

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& c, float volume) {
  if (c) runtime().audio().play(c, volume);
}

void AudioSource::onStart() {
  if (playOnStart && clip) runtime().audio().play(clip, 1);
}

}  // namespace tess
