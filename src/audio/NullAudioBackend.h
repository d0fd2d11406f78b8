#pragma once

#include "audio/AudioBackend.h"

#include <array>
#include <cstddef>
#include <vector>

namespace tumble {

/// What a NullAudioBackend heard.
struct PlayRecord {
  enum class Kind { Sound, MusicStart, MusicStop };
  Kind kind = Kind::Sound;
  SoundId sound = SoundId::BodyImpact;  ///< for MusicStop, the music that was asked to stop
  Bus bus = Bus::Effects;
  double time = 0.0;   ///< game seconds
  float volume = 0.0f;
  float pan = 0.0f;
  float pitch = 1.0f;
};

/// The backend of headless runs and tests: plays nothing, and records every call in a list made once with
/// room for kCapacity records (beyond that they are only counted, so a long run never allocates).
class NullAudioBackend : public AudioBackend {
public:
  static constexpr std::size_t kCapacity = 16384;

  NullAudioBackend() { records.reserve(kCapacity); }

  void Play(const PlayRequest& request) override;
  void PlayMusic(SoundId sound, const SoundBuffer& buffer, float fadeSeconds, double time) override;
  void StopMusic(float fadeSeconds, double time) override;
  void SetBusGains(const std::array<float, kBusCount>& gains) override { busGains = gains; }

  const std::vector<PlayRecord>& Records() const { return records; }
  /// Records that found the list full.
  std::size_t Dropped() const { return dropped; }
  const std::array<float, kBusCount>& BusGains() const { return busGains; }
  void Clear() { records.clear(); }

private:
  void Add(const PlayRecord& record);

  std::vector<PlayRecord> records;
  std::size_t dropped = 0;
  std::array<float, kBusCount> busGains{1.0f, 1.0f, 1.0f};
  SoundId music = SoundId::PageMusic;
};

}  // namespace tumble
