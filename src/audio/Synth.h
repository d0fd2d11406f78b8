#pragma once

#include "audio/SoundBuffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tumble {

/// The small kit the sounds are made with: buffers of silence, tones and sweeps, noise, envelopes and
/// one-pole filters, each shaping a span of mono samples at kAudioSampleRate in place. Start-up work only.
namespace synth {

/// A buffer of `seconds` of silence.
std::vector<float> Silence(float seconds);
/// Samples in `seconds`, rounded down.
std::size_t Samples(float seconds);

enum class Wave { Sine, Triangle, Saw, Square };

/// Adds a tone sweeping exponentially from `startHz` to `endHz` over `out`, at `amplitude`. The saw and the
/// square are band-limited by summing harmonics below 10 kHz, so high notes do not alias.
void AddSweep(std::span<float> out, float startHz, float endHz, float amplitude, Wave wave = Wave::Sine);
/// As AddSweep at one pitch, with a vibrato of `vibratoHz` and `vibratoDepth` (a fraction of the pitch).
void AddTone(std::span<float> out, float hz, float amplitude, Wave wave = Wave::Sine, float vibratoHz = 0.0f,
             float vibratoDepth = 0.0f);
/// Adds white noise of `amplitude`; the same `seed` gives the same noise.
void AddNoise(std::span<float> out, float amplitude, std::uint32_t seed);

/// Multiplies by a linear rise over `attack` seconds, then an exponential fall to -60 dB over `decay`
/// seconds; silent after it.
void AttackDecay(std::span<float> out, float attack, float decay);
/// Multiplies by a rise over `attack`, full level until `release` seconds before the end, then a fall to 0.
void AttackRelease(std::span<float> out, float attack, float release);
/// Multiplies by 1 - depth + depth * (0.5 + 0.5 sin) at `hz`: a tremolo, or a snort's pulsing.
void Tremolo(std::span<float> out, float hz, float depth);

/// One-pole low-pass at `cutoffHz`; `endCutoffHz` (when positive) sweeps the cutoff exponentially over the
/// span.
void LowPass(std::span<float> out, float cutoffHz, float endCutoffHz = 0.0f);
/// One-pole high-pass at `cutoffHz`.
void HighPass(std::span<float> out, float cutoffHz);

/// Adds `source` times `gain` into `out` from sample `offset` on; with `wrap`, what runs past the end goes
/// round to the start (so a loop's tails carry over seamlessly).
void MixInto(std::span<float> out, std::span<const float> source, std::size_t offset, float gain, bool wrap = false);
/// Scales so that the largest magnitude is `peak`; silence stays silence.
void Normalise(std::span<float> out, float peak);
/// The largest magnitude.
float Peak(std::span<const float> samples);

}  // namespace synth
}  // namespace tumble
