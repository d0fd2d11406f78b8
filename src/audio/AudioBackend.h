#pragma once

#include "audio/SoundBuffer.h"
#include "audio/SoundId.h"

#include <array>

namespace tumble {

/// One play as the front hands it to a backend, everything worked out: the sound and its buffer, the bus,
/// the volume after distance (bus volumes apart), the pan from -1 (left) to 1 (right), the pitch, and the
/// game time it was asked for.
struct PlayRequest {
  SoundId sound = SoundId::BodyImpact;
  const SoundBuffer* buffer = nullptr;
  Bus bus = Bus::Effects;
  float volume = 1.0f;
  float pan = 0.0f;
  float pitch = 1.0f;
  double time = 0.0;
};

/// Where the front's plays go: a device (SdlMixerBackend) or a record (NullAudioBackend). Called from the
/// game's thread; no call may allocate.
class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual void Play(const PlayRequest& request) = 0;
  /// Fades `buffer` (a looping one) in over `fadeSeconds`, to the music bus's volume.
  virtual void PlayMusic(SoundId sound, const SoundBuffer& buffer, float fadeSeconds, double time) = 0;
  virtual void StopMusic(float fadeSeconds, double time) = 0;
  /// The volume of each bus, mute included (a muted mix has every bus at 0).
  virtual void SetBusGains(const std::array<float, kBusCount>& gains) = 0;
};

}  // namespace tumble
