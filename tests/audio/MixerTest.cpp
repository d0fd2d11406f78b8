/*
 * Plays synthetic buffers through a Mixer and checks the interleaved stereo floats that Mix
 * writes. Voices or music are started first and Mix then fills as many frames as the vector holds;
 * a second Mix call carries the same stream on. Since output lags input by kDelay frames, input
 * frame f is read at index 2 * (kDelay + f) on the left and one further on the right. Most levels
 * are plain products of sample, voice gain and bus gain, while the louder tests push the sum past
 * the limiter's ceiling.
 */
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tumble::test {
namespace {

// The limiter's look-ahead delays the stream by this many frames.
constexpr std::size_t kDelay = Mixer::kLookAhead;

// With one value throughout, interpolation at any pitch returns that same value, so an expected
// level is just the value times the gains.
SoundBuffer Constant(float value, std::size_t samples, bool loops = false) {
  SoundBuffer buffer;
  buffer.samples.assign(samples, value);
  buffer.loops = loops;
  return buffer;
}

/// Frames in which `out` (interleaved stereo) is not silent on the left.
int SoundingFrames(const std::vector<float>& out) {
  int frames = 0;
  // The exact test against zero suits constant buffers; a wave that crosses zero would be
  // undercounted.
  for (std::size_t i = 0; i < out.size(); i += 2) frames += out[i] != 0.0f ? 1 : 0;
  return frames;
}

TEST(Mixer, AVoiceAtTwiceThePitchEndsInHalfTheFrames) {
  // 1001 samples make 1000 intervals to interpolate across. Pitch 2 reads positions 0, 2, ... 998,
  // which is 500 frames; pitch 0.5 reads 0, 0.5, ... 999.5, which is 2000. Declared outside the
  // loop, the buffer outlives every mixer given its address.
  const SoundBuffer sound = Constant(0.5f, 1001);
  for (const float pitch : {1.0f, 2.0f, 0.5f}) {
    Mixer mixer;
    mixer.Start({.buffer = &sound, .gainLeft = 1.0f, .gainRight = 1.0f, .pitch = pitch});
    std::vector<float> out(2 * 4000);
    mixer.Mix(out);
    EXPECT_EQ(SoundingFrames(out), static_cast<int>(std::ceil(1000.0f / pitch))) << "pitch " << pitch;
    EXPECT_EQ(mixer.ActiveVoices(), 0);
  }
}

TEST(Mixer, InterpolatesBetweenSamplesAtAFractionalPitch) {
  SoundBuffer ramp;
  for (int i = 0; i < 11; ++i) ramp.samples.push_back(0.05f * static_cast<float>(i));
  Mixer mixer;
  // Half pitch advances half a sample per frame: positions 0, 0.5, 1 and 1.5 on a ramp of 0.05 per
  // sample give 0, 0.025, 0.05 and 0.075.
  mixer.Start({.buffer = &ramp, .gainLeft = 1.0f, .gainRight = 0.0f, .pitch = 0.5f});
  std::vector<float> out(2 * (kDelay + 4));
  mixer.Mix(out);
  EXPECT_FLOAT_EQ(out[2 * kDelay], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * kDelay + 2], 0.025f);
  EXPECT_FLOAT_EQ(out[2 * kDelay + 4], 0.05f);
  EXPECT_FLOAT_EQ(out[2 * kDelay + 6], 0.075f);
  EXPECT_FLOAT_EQ(out[2 * kDelay + 3], 0.0f);  // the right side has no gain
}

TEST(Mixer, ScalesEachVoiceByItsBus) {
  const SoundBuffer sound = Constant(0.5f, 100);
  Mixer mixer;
  mixer.SetBusGain(Bus::Interface, 0.5f);
  mixer.Start({.buffer = &sound, .gainLeft = 1.0f, .gainRight = 1.0f, .bus = Bus::Effects});
  mixer.Start({.buffer = &sound, .gainLeft = 1.0f, .gainRight = 0.0f, .bus = Bus::Interface});
  std::vector<float> out(2 * (kDelay + 10));
  mixer.Mix(out);
  // Left sums both voices, 0.5 * 1 + 0.5 * 0.5 = 0.75; right has only the effects voice, 0.5, as
  // the other voice's right gain is zero.
  EXPECT_FLOAT_EQ(out[2 * kDelay], 0.75f);
  EXPECT_FLOAT_EQ(out[2 * kDelay + 1], 0.5f);
}

TEST(Mixer, FadesTheMusicInAndOutOverTheGivenTime) {
  const SoundBuffer loop = Constant(1.0f, 1000, true);
  Mixer mixer;
  mixer.PlayMusic(&loop, 1.0f, 0.1f);
  const auto fadeFrames = static_cast<std::size_t>(0.1f * kAudioSampleRate);
  std::vector<float> out(2 * (fadeFrames + 100));
  mixer.Mix(out);
  EXPECT_NEAR(out[2 * (kDelay + fadeFrames / 2)], 0.5f * 0.7071f, 0.01f);  // halfway up
  EXPECT_NEAR(out.back(), 0.7071f, 1e-4f);                         // the centre of an equal-power pan
  mixer.StopMusic(0.1f);
  // The first call runs the fade-out; the second flushes what the look-ahead still held, so the
  // last sample can be exactly zero.
  mixer.Mix(out);
  mixer.Mix(out);
  EXPECT_FALSE(mixer.MusicPlaying());
  EXPECT_EQ(out.back(), 0.0f);
}

TEST(Mixer, KeepsACrowdOfLoudVoicesUnderTheCeilingAndRecoversAfterIt) {
  const SoundBuffer loud = Constant(1.0f, 2000);
  const SoundBuffer quiet = Constant(0.5f, 200000);
  Mixer mixer;
  mixer.Start({.buffer = &quiet, .gainLeft = 1.0f, .gainRight = 1.0f});
  // Four more starts than there are slots: the surplus must not raise the voice count, nor push
  // out the quiet voice started first, which the recovery check below listens for.
  for (int i = 0; i < Mixer::kVoiceCount + 4; ++i) mixer.Start({.buffer = &loud, .gainLeft = 1.0f, .gainRight = 1.0f});
  EXPECT_EQ(mixer.ActiveVoices(), Mixer::kVoiceCount);
  std::vector<float> out(2 * 512);
  mixer.Mix(out);
  for (const float sample : out) ASSERT_LE(std::abs(sample), Mixer::kCeiling + 1e-6f);
  // The quiet voice alone before the crowd, then the crowd held at the ceiling.
  EXPECT_FLOAT_EQ(out[2 * kDelay - 2], 0.0f);
  EXPECT_NEAR(out[2 * (kDelay + 100)], Mixer::kCeiling, 1e-5f);
  // Long after the crowd ended the quiet voice is back at its own level: the gain recovered.
  std::vector<float> later(2 * static_cast<std::size_t>(10.0f * Mixer::kLimiterRelease * kAudioSampleRate));
  // The loud voices last 2000 frames and end within this stretch, while the quiet one must outlast
  // it, hence its 200000 samples.
  mixer.Mix(later);
  EXPECT_NEAR(later.back(), 0.5f, 0.001f);
  std::vector<std::int16_t> pcm(out.size());
  // Converts the first block, not the later one, so the sample compared is one held at the
  // ceiling.
  Mixer::ToS16(out, pcm);
  EXPECT_EQ(pcm[2 * (kDelay + 100)], static_cast<std::int16_t>(std::lrint(Mixer::kCeiling * 32767.0f)));
}

TEST(Mixer, TurnsATooLoudToneDownWithoutFlatteningIt) {
  SoundBuffer tone;
  for (int i = 0; i < kAudioSampleRate; ++i) {
    tone.samples.push_back(2.0f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(i) / kAudioSampleRate));
  }
  Mixer mixer;
  mixer.Start({.buffer = &tone, .gainLeft = 1.0f, .gainRight = 1.0f});
  // Half a second of stereo frames, so the one-second tone is still playing at the end.
  std::vector<float> out(2 * kAudioSampleRate / 2);
  mixer.Mix(out);
  float peak = 0.0f;
  for (const float sample : out) peak = std::fmax(peak, std::abs(sample));
  EXPECT_LE(peak, Mixer::kCeiling + 1e-6f);
  // Settled, the output is the tone scaled down as a whole: its shape, not a squared-off copy.
  for (std::size_t frame = out.size() / 2 - 400; frame < out.size() / 2; ++frame) {
    // Subtracting the delay pairs an output frame with the tone sample it came from.
    const float in = tone.samples[frame - kDelay];
    // Near a zero crossing the division would magnify tiny errors, so only samples of at least 0.5
    // are compared.
    if (std::abs(in) < 0.5f) continue;
    EXPECT_NEAR(out[2 * frame] / in, Mixer::kCeiling / 2.0f, 0.01f) << "frame " << frame;
  }
}

TEST(Mixer, LeavesQuietSoundsAsTheyAre) {
  const SoundBuffer quiet = Constant(0.3f, 100);
  Mixer mixer;
  mixer.Start({.buffer = &quiet, .gainLeft = 1.0f, .gainRight = 0.5f});
  std::vector<float> out(2 * (kDelay + 10));
  mixer.Mix(out);
  EXPECT_FLOAT_EQ(out[2 * kDelay], 0.3f);
  EXPECT_FLOAT_EQ(out[2 * kDelay + 1], 0.15f);
}

}  // namespace
}  // namespace tumble::test
