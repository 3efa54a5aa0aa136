#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds.h"
#include "game/shell/click_sound.h"

namespace tess::content {
namespace {

// Covers the half-open range [from, to) and gives 0 when it is empty; to must not pass s.size().
float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

TEST(Sounds, EveryClipIsAShortCleanMonoBurst) {
  ASSERT_FALSE(soundClipNames().empty());
  for (const std::string& name : soundClipNames()) {
    SCOPED_TRACE(name);
    const auto clip = soundClip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 48000);
    EXPECT_GE(clip->seconds(), 0.01f);
    EXPECT_LE(clip->seconds(), 0.15f);
    const auto& s = clip->samples;
    const float peak = peakOf(s, 0, s.size());
    EXPECT_LE(peak, 0.9f);
    EXPECT_GE(peak, 0.2f) << "audible";
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
    // Silent ends and a soft first and last half millisecond: no click when it starts or stops.
    const std::size_t edge = 24;
    EXPECT_LT(std::abs(s.front()), 1e-3f);
    EXPECT_LT(std::abs(s.back()), 1e-3f);
    EXPECT_LT(peakOf(s, 0, edge), 0.5f * peak);
    // The subtraction is unsigned and needs at least 24 samples; 0.01 s at 48000 a second already
    // gives 480.
    EXPECT_LT(peakOf(s, s.size() - edge, s.size()), 0.5f * peak);
    // Compares addresses, so an equal copy would fail.
    EXPECT_EQ(soundClip(name), clip) << "made once";
  }
}

TEST(Sounds, TheClipsTheGameAsksForExist) {
  for (std::string_view name : {kClickSound, kClickSoftSound}) {
    EXPECT_NE(soundClip(name), nullptr) << name;
  }
  for (std::string_view part : {"quillmarsh", "rotate", "brick_1_ex"}) {
    const auto& names = soundClipNames();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return n.find(part) != n.npos;
    })) << part;
  }
  EXPECT_EQ(soundClip("no such clip"), nullptr);
}

// The clips the buttons play louder than recorded (factors 2 and 3) would pass full scale
// and be cut flat by the mixer: they are limited when made, so that played at their factor
// they peak just under full scale with rounded tops, and stay as loud as they were meant.
TEST(Sounds, ClipsPlayedLouderThanRecordedAreLimitedNotClipped) {
  int loud = 0;
  for (const std::string& name : soundClipNames()) {
    const float factor = ClickSound::volumeFor(name);
    if (factor <= 1) continue;
    SCOPED_TRACE(name);
    ++loud;
    const auto& s = soundClip(name)->samples;
    std::vector<float> played;
    for (float v : s) played.push_back(v * factor);
    const float peak = peakOf(played, 0, played.size());
    EXPECT_LE(peak, 0.96f) << "under full scale, with room";
    EXPECT_GE(peak, 0.85f) << "as loud as full scale allows";
    // A cut wave stays at its ceiling for many samples; a limited one turns at its tops.
    std::size_t run = 0, longest = 0;
    for (float v : played) {
      run = std::abs(v) >= 0.995f * peak ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 3u);
    double energy = 0;
    for (float v : played) energy += double(v) * v;
    // As loud as they were heard when the mixer cut them (RMS 0.283 and 0.327); scaled down
    // to fit instead, they would keep two thirds of it.
    const double heard = name.find("quillmarsh") != std::string::npos ? 0.283 : 0.327;
    EXPECT_GE(std::sqrt(energy / double(played.size())), 0.85 * heard);
  }
  EXPECT_EQ(loud, 2) << "the chime at 3 and the brick effect at 2";
}

}  // namespace
}  // namespace tess::content
