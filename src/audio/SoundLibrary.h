#pragma once

#include "audio/SoundBuffer.h"
#include "audio/SoundId.h"

#include <array>

namespace tumble {

/// How the front plays one sound.
struct SoundTraits {
  Bus bus = Bus::Effects;
  int maxAtOnce = 2;         ///< plays of this sound heard at once; more are dropped
  float pitchSpread = 0.0f;  ///< each play's pitch is drawn within 1 ± this, so repeats do not grate
};

/// Every sound of the game, synthesised once when the library is made (about a tenth of a second of
/// start-up): noise bursts, sweeps and envelopes through simple filters, and a short page loop. The same
/// build gives the same samples.
class SoundLibrary {
public:
  SoundLibrary();

  const SoundBuffer& Buffer(SoundId sound) const { return buffers[Index(sound)]; }
  const SoundTraits& Traits(SoundId sound) const { return traits[Index(sound)]; }

private:
  std::array<SoundBuffer, kSoundCount> buffers;
  std::array<SoundTraits, kSoundCount> traits;
};

}  // namespace tumble
