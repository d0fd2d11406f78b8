/*
 * Builds sounds in plain float buffers. The generators add to what a buffer already holds, so
 * layers can be stacked in it, while envelopes and filters rewrite the whole span, so a layer
 * added after them stays unshaped. Lengths in seconds become sample counts through Samples, and
 * both pitched generators take their waveform from WaveAt. No state is kept between calls: phase,
 * noise state and filter memory start afresh each time.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tumble::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kAudioSampleRate);
constexpr float kHarmonicLimitHz = 10000.0f;

/// One period of `wave` at phase `phase` (cycles, any value), for a fundamental of `hz`.
float WaveAt(Wave wave, double phase, float hz) {
  // floor rather than truncation keeps the cycle in [0, 1) for negative phases too: -0.25 becomes
  // 0.75.
  const double cycle = phase - std::floor(phase);
  const auto angle = static_cast<float>(cycle) * kTwoPi;
  switch (wave) {
    case Wave::Sine: return std::sin(angle);
    // Starts at -1, crosses 0 at a quarter cycle and peaks at 1 halfway.
    case Wave::Triangle: return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
    case Wave::Saw:
    case Wave::Square: {
      // Additive, so that nothing folds back above the Nyquist frequency.
      const int harmonics = std::max(1, static_cast<int>(kHarmonicLimitHz / std::max(hz, 1.0f)));
      float sum = 0.0f;
      // At 440 Hz the limit gives 22 harmonics; below about 250 Hz the cap of 40 bounds the work
      // instead.
      for (int k = 1; k <= std::min(harmonics, 40); ++k) {
        if (wave == Wave::Square && k % 2 == 0) continue;
        sum += std::sin(angle * static_cast<float>(k)) / static_cast<float>(k);
      }
      return sum * (wave == Wave::Saw ? 0.55f : 0.9f);
    }
  }
  return 0.0f;
}

}  // namespace

std::size_t Samples(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate); }

std::vector<float> Silence(float seconds) { return std::vector<float>(Samples(seconds), 0.0f); }

void AddSweep(std::span<float> out, float startHz, float endHz, float amplitude, Wave wave) {
  const auto count = static_cast<double>(out.size());
  const double ratio = static_cast<double>(endHz) / static_cast<double>(startHz);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Equal times give equal pitch ratios: a sweep from 100 to 400 Hz passes 200 Hz halfway. Both
    // ends must be positive.
    const auto hz = static_cast<float>(startHz * std::pow(ratio, static_cast<double>(i) / count));
    out[i] += amplitude * WaveAt(wave, phase, hz);
    // Summing the phase step by step keeps the wave continuous while the pitch moves; hz times
    // elapsed time would make it jump.
    phase += hz / kRate;
  }
}

void AddTone(std::span<float> out, float hz, float amplitude, Wave wave, float vibratoHz, float vibratoDepth) {
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float now = hz * (1.0f + vibratoDepth * std::sin(kTwoPi * vibratoHz * t));
    out[i] += amplitude * WaveAt(wave, phase, now);
    phase += now / kRate;
  }
}

void AddNoise(std::span<float> out, float amplitude, std::uint32_t seed) {
  std::uint32_t state = seed != 0 ? seed : 0x9e3779b9u;  // xorshift32 stays at 0 from 0
  for (float& sample : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state from [0, 2^32] onto [-1, 1].
    sample += amplitude * (static_cast<float>(state) / 2147483648.0f - 1.0f);
  }
}

void AttackDecay(std::span<float> out, float attack, float decay) {
  const std::size_t rise = Samples(attack);
  // exp(-6.9) is -60 dB: the decay's length is where it is out of hearing.
  const float fall = 6.9f / std::max(decay * kRate, 1.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i < rise) {
      out[i] *= static_cast<float>(i) / static_cast<float>(rise);
    } else {
      const auto since = static_cast<float>(i - rise);
      // With no attack, rise is 0 and this branch takes every sample, so the division by rise
      // never runs.
      out[i] *= since * fall > 6.9f ? 0.0f : std::exp(-since * fall);
    }
  }
}

void AttackRelease(std::span<float> out, float attack, float release) {
  const std::size_t rise = Samples(attack);
  const std::size_t fall = std::min(Samples(release), out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    float gain = 1.0f;
    if (i < rise) gain = static_cast<float>(i) / static_cast<float>(rise);
    const std::size_t left = out.size() - i;
    // The smaller gain wins where attack and release overlap in a short buffer. left is at least
    // 1, so a 100-sample release ends on 0.01, not 0.
    if (left < fall) gain = std::min(gain, static_cast<float>(left) / static_cast<float>(fall));
    out[i] *= gain;
  }
}

void Tremolo(std::span<float> out, float hz, float depth) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Starts at 0.5, so the gain begins midway between 1 - depth and 1.
    const float wobble = 0.5f + 0.5f * std::sin(kTwoPi * hz * static_cast<float>(i) / kRate);
    out[i] *= 1.0f - depth + depth * wobble;
  }
}

void LowPass(std::span<float> out, float cutoffHz, float endCutoffHz) {
  const auto count = static_cast<float>(out.size());
  const float ratio = endCutoffHz > 0.0f ? endCutoffHz / cutoffHz : 1.0f;
  float state = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float cutoff = cutoffHz * std::pow(ratio, static_cast<float>(i) / count);
    // The share of the gap to the input closed per sample; a higher cutoff brings it nearer 1,
    // which follows the input more closely.
    const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    state += a * (out[i] - state);
    out[i] = state;
  }
}

void HighPass(std::span<float> out, float cutoffHz) {
  const float a = std::exp(-kTwoPi * cutoffHz / kRate);
  float low = 0.0f;
  for (float& sample : out) {
    // low is a running low-pass of the input; subtracting it leaves the highs.
    low = (1.0f - a) * sample + a * low;
    sample -= low;
  }
}

void MixInto(std::span<float> out, std::span<const float> source, std::size_t offset, float gain, bool wrap) {
  if (out.empty()) return;
  for (std::size_t i = 0; i < source.size(); ++i) {
    std::size_t at = offset + i;
    if (at >= out.size()) {
      if (!wrap) return;
      // The remainder, not a single subtraction, lets a source longer than out go round several
      // times. With 100 samples, position 205 lands on 5.
      at %= out.size();
    }
    out[at] += gain * source[i];
  }
}

float Peak(std::span<const float> samples) {
  float peak = 0.0f;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

void Normalise(std::span<float> out, float peak) {
  const float now = Peak(out);
  // An empty or silent span has peak 0, which would divide by zero below.
  if (now <= 0.0f) return;
  const float scale = peak / now;
  for (float& sample : out) sample *= scale;
}

}  // namespace tumble::synth
