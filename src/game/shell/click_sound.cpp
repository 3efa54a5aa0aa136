/*
 * Connects a button to the shared audio source at start-up, then turns each press into a one-shot
 * scaled by its clip's name. Set-up stops at the first missing piece, so the click listener is
 * added last, once the source is known.
 */
#include "game/shell/click_sound.h"

#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {

namespace {

struct Loudness {
  std::string_view contains;
  float factor;
};
// Tested in this order; the first match wins.
constexpr Loudness kLoudness[] = {{"quillmarsh", 3}, {"rotate", 0.3f}, {"brick_1_ex", 2}};
constexpr float kDefaultFactor = 0.3f;

}  // namespace

float ClickSound::volumeFor(std::string_view clipName) {
  // Order matters when a name holds several entries: "rotate_brick_1_ex" gives 0.3, not 2.
  for (const Loudness& l : kLoudness)
    if (clipName.find(l.contains) != std::string_view::npos) return l.factor;
  return kDefaultFactor;
}

Button* ClickSound::button() const { return object().get<Button>(); }

void ClickSound::onStart() {
  Runtime& rt = runtime();
  Object* so = rt.findWithTag("SoundObject");
  soundobject = so;
  if (!so) {
    rt.log().write(kSetupFailedLogLine);
    return;
  }
  AudioSource* a = so->get<AudioSource>();
  // The first button to start may create the source; later ones find and share it.
  if (!a) a = &so->add<AudioSource>();
  source = a;
  a->clip = sound;
  a->playOnStart = false;
  Button* b = button();
  if (!b) {
    rt.log().write(kSetupFailedLogLine);
    return;
  }
  // The listener holds a checked reference, so a press after this component is gone does nothing.
  ComponentRef<ClickSound> self(this);
  b->addListener([self] {
    if (ClickSound* c = self.get()) c->PlaySound();
  });
}

void ClickSound::PlaySound() {
  AudioSource* a = source.get();
  if (!a || !sound) return;
  // A one-shot: it overlaps what plays and leaves the source's own clip alone.
  a->playOneShot(sound, volumeFor(sound->name));
}

}  // namespace tess
