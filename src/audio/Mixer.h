#pragma once

#include "audio/SoundBuffer.h"
#include "audio/SoundId.h"

#include <array>
#include <cstdint>
#include <span>

namespace tumble {

/// One sound to start in the mix.
struct VoiceStart {
  const SoundBuffer* buffer = nullptr;  ///< must outlive the voice (the library's live for the run)
  float gainLeft = 0.0f;                ///< the play's volume after panning and distance
  float gainRight = 0.0f;
  float pitch = 1.0f;                   ///< playback rate: 1.1 plays 10% higher and shorter
  Bus bus = Bus::Effects;
};

/// The software mix: a fixed set of voices reading mono buffers at their own pitch (linear interpolation)
/// into a stereo stream, a music channel that fades, a gain per bus and a look-ahead limiter that keeps
/// the stream under kCeiling: it hears kLookAhead frames ahead (the stream is that late), leans its gain
/// down over them to meet a peak and lets it back up over kLimiterRelease, so a crowd of hits gets quieter
/// instead of clipping or flattening. It allocates nothing after construction and is used from one
/// thread at a time (the device's, in the window).
class Mixer {
public:
  static constexpr int kVoiceCount = 32;
  /// The largest magnitude the mix puts out: -1 dBFS, so that no converter after it clips.
  static constexpr float kCeiling = 0.891f;
  /// Seconds the limiter's gain takes to come back up by a factor of e after a peak.
  static constexpr float kLimiterRelease = 0.15f;
  /// Frames the limiter looks ahead, and the stream's delay: 1.5 ms.
  static constexpr int kLookAhead = 64;

  /// Starts a voice; with every voice busy, the one nearest its end gives way.
  void Start(const VoiceStart& start);
  /// Fades `buffer` in to `gain` over `fadeSeconds`; the buffer already playing just fades to the new gain.
  void PlayMusic(const SoundBuffer* buffer, float gain, float fadeSeconds);
  /// Fades the music out over `fadeSeconds`, then stops it.
  void StopMusic(float fadeSeconds);
  void SetBusGain(Bus bus, float gain) { busGains[Index(bus)] = gain; }

  /// Writes `out.size() / 2` stereo frames (left, right interleaved) of everything playing into `out`,
  /// replacing what it held, and moves the voices on.
  void Mix(std::span<float> out);
  /// Converts a mixed stream to signed 16-bit samples.
  static void ToS16(std::span<const float> in, std::span<std::int16_t> out);

  int ActiveVoices() const;
  bool MusicPlaying() const { return music.buffer != nullptr; }

private:
  struct Voice {
    const SoundBuffer* buffer = nullptr;  // nullptr: free
    double position = 0.0;                // samples into the buffer
    float step = 1.0f;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    Bus bus = Bus::Effects;
  };
  struct Music {
    const SoundBuffer* buffer = nullptr;
    std::size_t position = 0;
    float gain = 0.0f;    // now
    float target = 0.0f;  // where the fade goes
    float rate = 0.0f;    // gain change per sample, positive
  };

  void MixVoice(Voice& voice, std::span<float> out) const;
  void MixMusic(std::span<float> out);
  void LimitPeaks(std::span<float> out);

  std::array<Voice, kVoiceCount> voices{};
  Music music;
  std::array<float, kBusCount> busGains{1.0f, 1.0f, 1.0f};
  // The limiter's delay line: frames in, how far below 1 the gain each needs is, where the next one goes.
  std::array<float, 2 * kLookAhead> delayed{};
  std::array<float, kLookAhead> cuts{};
  int next = 0;
  int cutting = 0;           // frames in the line with a cut: none, and the line needs no scan
  float limiterGain = 1.0f;
};

}  // namespace tumble
