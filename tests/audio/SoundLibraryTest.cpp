#include "audio/SoundLibrary.h"
#include "audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace tumble {
void PrintTo(SoundId sound, std::ostream* out) { *out << SoundName(sound); }
}  // namespace tumble

namespace tumble::test {
namespace {

const SoundLibrary& Library() {
  static const SoundLibrary library;
  library.MakeAll();
  return library;
}

std::vector<SoundId> AllSounds() {
  std::vector<SoundId> sounds;
  for (std::size_t i = 0; i < kSoundCount; ++i) sounds.push_back(static_cast<SoundId>(i));
  return sounds;
}

class EachSound : public ::testing::TestWithParam<SoundId> {};

TEST_P(EachSound, IsAudibleWithHeadroomAndEndsQuietly) {
  const SoundBuffer& buffer = Library().Buffer(GetParam());
  ASSERT_FALSE(buffer.samples.empty());
  for (const float sample : buffer.samples) ASSERT_TRUE(std::isfinite(sample));
  const float peak = synth::Peak(buffer.samples);
  EXPECT_GT(peak, 0.3f);
  EXPECT_LE(peak, 0.8f + 1e-5f);  // room for a few at once before the limiter
  EXPECT_LT(buffer.Duration(), 10.0f);
  if (!buffer.loops) {
    // No click at the end: the last few milliseconds have died away.
    const std::vector<float> tail(buffer.samples.end() - 64, buffer.samples.end());
    EXPECT_LT(synth::Peak(tail), 0.05f * peak);
  }
}

TEST_P(EachSound, HasNoOffsetThatWouldThump) {
  const SoundBuffer& buffer = Library().Buffer(GetParam());
  double sum = 0.0;
  for (const float sample : buffer.samples) sum += sample;
  EXPECT_LT(std::abs(sum / static_cast<double>(buffer.samples.size())), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Library, EachSound, ::testing::ValuesIn(AllSounds()),
                         [](const auto& entry) { return std::string(SoundName(entry.param)); });

TEST(SoundLibrary, OnlyTheMusicLoopsAndItsSeamIsSmooth) {
  for (const SoundId sound : AllSounds()) EXPECT_EQ(Library().Buffer(sound).loops, sound == SoundId::PageMusic);
  const std::vector<float>& music = Library().Buffer(SoundId::PageMusic).samples;
  // Across the seam the wave moves no more than it does from sample to sample anywhere in the loop.
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < music.size(); ++i) largestStep = std::fmax(largestStep, std::abs(music[i] - music[i - 1]));
  EXPECT_LE(std::abs(music.front() - music.back()), largestStep);
}

TEST(SoundLibrary, EachBusHasItsSounds) {
  EXPECT_EQ(Library().Traits(SoundId::PageMusic).bus, Bus::Music);
  EXPECT_EQ(Library().Traits(SoundId::InterfaceTap).bus, Bus::Interface);
  EXPECT_EQ(Library().Traits(SoundId::BodyImpact).bus, Bus::Effects);
}

TEST(Synth, OnePoleLowPassPassesTheCutoffAtHalfPower) {
  // A sine at the cutoff comes out about 3 dB down (the one-pole's gain there is 1/sqrt(2), within the
  // discretisation's few percent at this rate).
  std::vector<float> tone = synth::Silence(0.5f);
  synth::AddTone(tone, 1000.0f, 1.0f);
  synth::LowPass(tone, 1000.0f);
  const std::vector<float> settled(tone.begin() + 4410, tone.end());
  EXPECT_NEAR(synth::Peak(settled), 0.7071f, 0.05f);
}

}  // namespace
}  // namespace tumble::test
