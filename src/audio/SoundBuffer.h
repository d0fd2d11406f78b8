#pragma once

#include <cstddef>
#include <vector>

namespace tumble {

/// Sample rate of every buffer and of the mix, in hertz.
inline constexpr int kAudioSampleRate = 44100;

/// One mono sound, samples in [-1, 1] at kAudioSampleRate.
struct SoundBuffer {
  std::vector<float> samples;
  bool loops = false;  ///< music: plays round until stopped

  /// Seconds at pitch 1.
  float Duration() const { return static_cast<float>(samples.size()) / static_cast<float>(kAudioSampleRate); }
};

}  // namespace tumble
