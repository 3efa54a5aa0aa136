#include "content/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tess::content {
namespace {

// A sine whose pitch glides exponentially from `from` to `to` and whose level decays as
// exp(-decay * t).
struct Partial {
  // The pitch is from * (to / from)^progress, so both ends must be above zero: 500 to 1100 passes
  // about 742 halfway. Keep both below 24000, half the sample rate, or the tone aliases. Levels
  // matter only relative to each other and to the noise, since the clip is rescaled.
  float from, to, level, decay;
};

struct Recipe {
  std::string_view name;
  float seconds;
  std::vector<Partial> partials;
  float noiseLevel = 0;  // a decaying noise burst for the attack
  float noiseDecay = 0;
  float noiseTone = 1;  // one-pole low-pass factor: 1 leaves white noise, smaller is duller
  float peak = 0.6f;    // the clip is scaled to this peak
  // The volume factor its buttons play it at (ClickSound): above 1 the clip would pass full
  // scale when played, so it is limited to stay under it.
  float playedAt = 1;
};

// Played at its factor a clip peaks at most here: a little under full scale, where the
// mixer would cut it flat.
constexpr float kPlayedCeiling = 0.95f;

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> list = {
      {kClickSound, 0.025f, {{2400, 2200, 1, 180}, {4800, 4800, 0.3f, 300}}, 0.4f, 600, 1, 0.6f},
      {kClickSoftSound,
       0.035f,
       {{1300, 1150, 1, 120}, {2600, 2600, 0.2f, 200}},
       0.15f,
       400,
       0.3f,
       0.4f},
      {kMenuChimeSound,
       0.09f,
       {{1320, 1320, 1, 35}, {1980, 1980, 0.6f, 45}, {2640, 2640, 0.25f, 60}},
       0,
       0,
       1,
       0.5f,
       3},
      {kRotateSound, 0.07f, {{500, 1100, 0.7f, 30}}, 0.6f, 40, 0.15f, 0.5f},
      {kBrickEffectSound, 0.06f, {{180, 110, 1, 50}, {90, 90, 0.5f, 40}}, 0.8f, 120, 0.2f, 0.8f, 2},
      {kTapSnapSound,
       0.03f,
       {{3000, 3000, 0.6f, 250}, {1500, 1500, 0.5f, 200}},
       0.9f,
       500,
       1,
       0.7f},
      {kTapPopSound, 0.04f, {{900, 380, 1, 90}}, 0, 0, 1, 0.65f},
      {kTapClackSound, 0.025f, {{1800, 1800, 1, 220}, {2750, 2750, 0.6f, 260}}, 0.4f, 700, 1, 0.6f},
      {kTapKnockSound, 0.045f, {{320, 280, 1, 90}, {640, 640, 0.4f, 130}}, 0.5f, 300, 0.25f, 0.7f},
  };
  return list;
}

// Deterministic noise so that every run makes the same clips.
class Noise {
 public:
  // A xorshift step: a zero state would stay zero for good, so the seed must not be zero. The
  // result is mapped to -1..1.
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / float(UINT32_MAX) * 2.f - 1.f;
  }

 private:
  std::uint32_t state_ = 0x9e3779b9u;
};

// Raised-cosine fade over the first and last few milliseconds: no step at either end.
float edgeGain(std::size_t i, std::size_t count) {
  // 72 and 144 samples. The gain is 0 at sample 0, 0.5 at sample 36 and 1 from sample 72 on.
  const float attack = 0.0015f * kSoundRate, release = 0.003f * kSoundRate;
  const float fromStart = float(i), fromEnd = float(count - 1 - i);
  float gain = 1;
  if (fromStart < attack)
    gain *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * fromStart / attack);
  if (fromEnd < release)
    gain *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * fromEnd / release);
  return gain;
}

// A look-ahead peak limiter: the gain dips just before a peak that would pass `ceiling` and
// recovers over a few milliseconds, so the loud start keeps its level where hard clipping
// would square it off. The gain is the needed gain's minimum over +-1 ms, released slowly,
// then averaged over 1 ms: at every sample it stays at or under what that sample needs.
void limit(std::vector<float>& s, float ceiling) {
  const std::size_t n = s.size(), reach = kSoundRate / 1000, half = reach / 2;
  std::vector<float> need(n), gain(n);
  for (std::size_t i = 0; i < n; ++i)
    need[i] = std::abs(s[i]) > ceiling ? ceiling / std::abs(s[i]) : 1.f;
  const float release = 1 - std::exp(-1.f / (0.004f * kSoundRate));
  float held = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i > reach ? i - reach : 0, to = std::min(n - 1, i + reach);
    const float lowest = *std::min_element(need.begin() + long(from), need.begin() + long(to) + 1);
    held = std::min(lowest, held + (1 - held) * release);
    gain[i] = held;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i > half ? i - half : 0, to = std::min(n - 1, i + half);
    float sum = 0;
    for (std::size_t j = from; j <= to; ++j) sum += gain[j];
    s[i] *= sum / float(to - from + 1);
  }
}

std::vector<float> synthesize(const Recipe& r) {
  const auto count = std::size_t(r.seconds * kSoundRate);
  std::vector<float> out(count, 0.f);
  std::vector<float> phase(r.partials.size(), 0.f);
  Noise noise;
  float tone = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = float(i) / kSoundRate, progress = t / r.seconds;
    float s = 0;
    for (std::size_t p = 0; p < r.partials.size(); ++p) {
      const Partial& part = r.partials[p];
      const float freq = part.from * std::pow(part.to / part.from, progress);
      phase[p] += 2 * std::numbers::pi_v<float> * freq / kSoundRate;
      s += part.level * std::exp(-part.decay * t) * std::sin(phase[p]);
    }
    tone += r.noiseTone * (noise.next() - tone);
    s += r.noiseLevel * std::exp(-r.noiseDecay * t) * tone;
    out[i] = s * edgeGain(i, count);
  }
  float loudest = 0;
  for (float s : out) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0) {
    for (float& s : out) s *= r.peak / loudest;
  }
  if (r.peak * r.playedAt > kPlayedCeiling) limit(out, kPlayedCeiling / r.playedAt);
  return out;
}

struct Library {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  std::vector<std::string> names;
};

const Library& library() {
  static const Library lib = [] {
    Library l;
    for (const Recipe& r : recipes()) {
      auto clip = std::make_shared<AudioClip>();
      clip->name = std::string(r.name);
      clip->sampleRate = kSoundRate;
      clip->samples = synthesize(r);
      // Read the name before the next line moves the clip pointer away.
      l.names.push_back(clip->name);
      l.clips.push_back(std::move(clip));
    }
    return l;
  }();
  return lib;
}

}  // namespace

// The match is exact, and the first of two equal names would win.
std::shared_ptr<const AudioClip> soundClip(std::string_view name) {
  for (const auto& clip : library().clips) {
    if (clip->name == name) return clip;
  }
  return nullptr;
}

const std::vector<std::string>& soundClipNames() { return library().names; }

}  // namespace tess::content
