// Mixing one-shots, and the SDL device around the mixer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/mixer.h"
#include "platform/sdl_audio_device.h"

namespace tess::test {
namespace {

// Feeds short hand-made clips to the mixer and compares the samples it writes, then plays through
// the SDL device under a driver picked by environment variable. A clip is added as a voice with a
// volume, each mix call advances the voices by the frames asked for, and finished voices free
// their place. Expected values are small enough to work out by hand.
std::shared_ptr<const AudioClip> clip(std::vector<float> samples, int rate = 48000) {
  auto c = std::make_shared<AudioClip>();
  c->name = "clip";
  c->sampleRate = rate;
  c->samples = std::move(samples);
  return c;
}

std::vector<float> mixFrames(Mixer& m, std::size_t frames, int channels = 1) {
  // Prefilled with 99 so that a sample the mixer fails to overwrite, silence included, shows up.
  std::vector<float> out(frames * std::size_t(channels), 99.f);
  m.mix(out.data(), frames);
  return out;
}

TEST(Mixer, OverlappingVoicesAddWithTheirVolumesOnEveryChannel) {
  Mixer m(48000, 2);
  ASSERT_TRUE(m.add(clip(std::vector<float>(4, 0.25f)), 1.f));
  ASSERT_TRUE(m.add(clip(std::vector<float>(2, 0.25f)), 2.f));
  std::vector<float> out = mixFrames(m, 6, 2);
  // Frames 0 and 1 hold 0.25 * 1 + 0.25 * 2 = 0.75, frames 2 and 3 only the longer clip's 0.25,
  // then silence, each value twice for the two channels.
  const std::vector<float> expected = {0.75f, 0.75f, 0.75f, 0.75f, 0.25f, 0.25f,
                                       0.25f, 0.25f, 0.f,   0.f,   0.f,   0.f};
  EXPECT_EQ(out, expected);
}

TEST(Mixer, ClampsTheSumToTheUnitRange) {
  Mixer m(48000, 1);
  m.add(clip({0.8f, -0.8f, 0.1f}), 2.f);
  m.add(clip({0.8f, -0.8f, 0.1f}), 1.f);
  // The first two sums are 2.4 and -2.4 and get clamped; 0.2 + 0.1 passes unchanged.
  EXPECT_EQ(mixFrames(m, 3), (std::vector<float>{1.f, -1.f, 0.3f * 1.f}));
}

TEST(Mixer, ResamplesByLinearInterpolation) {
  Mixer m(48000, 1);
  // At half the output rate each output frame moves 0.5 of a source sample, so values halfway
  // between neighbours appear.
  m.add(clip({0.f, 1.f, 0.f}, 24000), 1.f);
  std::vector<float> out = mixFrames(m, 8);
  const std::vector<float> expected = {0.f, 0.5f, 1.f, 0.5f, 0.f, 0.f, 0.f, 0.f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
  EXPECT_EQ(m.voices(), 0u);
}

TEST(Mixer, RefusesVoicesOverTheCapWithoutCuttingAndFreesFinishedOnes) {
  Mixer m(48000, 1, /*maxVoices=*/2);
  EXPECT_TRUE(m.add(clip({0.1f, 0.1f}), 1.f));
  EXPECT_TRUE(m.add(clip({0.1f, 0.1f, 0.1f, 0.1f}), 1.f));
  EXPECT_FALSE(m.add(clip({0.5f}), 1.f));
  EXPECT_FALSE(m.add(clip({}), 1.f));
  EXPECT_EQ(m.voices(), 2u);
  // Two frames use up the shorter clip, which makes room for the add below.
  EXPECT_NEAR(mixFrames(m, 2)[0], 0.2f, 1e-6f);  // both still sounding
  EXPECT_EQ(m.voices(), 1u);
  EXPECT_TRUE(m.add(clip({0.5f}), 1.f));
}

TEST(SdlAudioDevice, OpensTheDummyDriverOnItsFirstPlayOrWhenAsked) {
  // Must be set before the device opens, as SDL reads it when audio starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    SdlAudioDevice played;
    EXPECT_FALSE(played.isOpen());  // nothing opened before a sound is wanted
    played.play(clip(std::vector<float>(4800, 0.2f)), 1.5f);
    EXPECT_TRUE(played.isOpen());
    EXPECT_GT(played.sampleRate(), 0);
    played.play(nullptr, 1.f);
  }
  SdlAudioDevice asked;  // the dummy driver has one device: the one above is closed
  asked.open();
  // Opening twice must leave the device open.
  asked.open();
  EXPECT_TRUE(asked.isOpen());
  EXPECT_GT(asked.channels(), 0);
}

TEST(SdlAudioDevice, StaysSilentAndHarmlessWithoutADevice) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioDevice device;
  device.open();
  EXPECT_FALSE(device.isOpen());
  // With no device to be had, a play must return quietly and leave it closed.
  device.play(clip({0.5f}), 1.f);
  EXPECT_FALSE(device.isOpen());
}

}  // namespace
}  // namespace tess::test
