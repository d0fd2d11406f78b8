#pragma once

#include "audio/SoundBuffer.h"
#include "audio/SoundId.h"

#include <array>
#include <vector>

namespace tumble {

/// How the front plays one sound.
struct SoundTraits {
  Bus bus = Bus::Effects;
  int maxAtOnce = 2;         ///< plays of this sound heard at once; more are dropped
  float pitchSpread = 0.0f;  ///< each play's pitch is drawn within 1 ± this, so repeats do not grate
};

/// Every sound of the game, synthesised from code: noise bursts, sweeps and envelopes through simple filters,
/// and a short page loop. The same build gives the same samples. A sound is made the first time its
/// samples are asked for; the front makes them all (about a tenth of a second) when it gets a device and
/// at the first play it hears, so a muted run without a device makes none.
class SoundLibrary {
public:
  SoundLibrary();

  /// The sound's samples, synthesised now if this is the first time they are asked for.
  const SoundBuffer& Buffer(SoundId sound) const;
  const SoundTraits& Traits(SoundId sound) const { return traits[Index(sound)]; }
  /// Synthesises every sound not made yet; at once when all are made.
  void MakeAll() const;

private:
  using Maker = std::vector<float> (*)();

  std::array<Maker, kSoundCount> makers{};
  mutable std::array<SoundBuffer, kSoundCount> buffers;
  mutable std::array<bool, kSoundCount> made{};
  mutable bool allMade = false;
  std::array<SoundTraits, kSoundCount> traits;
};

}  // namespace tumble
