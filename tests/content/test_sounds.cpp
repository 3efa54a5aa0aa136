/*
 * Checks sound clips as raw samples: rate, length, loudness, quiet ends and lookup by name. The
 * first test walks the whole name list, so a newly listed clip is covered without touching the
 * test. The second pins names that must be present and the null answer for an unknown one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds.h"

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

}  // namespace
}  // namespace tess::content
