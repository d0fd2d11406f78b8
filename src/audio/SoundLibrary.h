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
/// and a short page loop. The same build gives the same samples. They are made all at once by MakeAll
/// (about a tenth of a second): the front calls it when it gets a device and at the first play it hears,
/// so a muted run without a device makes none.
class SoundLibrary {
public:
  SoundLibrary();

  /// The sound's samples: none until MakeAll.
  const SoundBuffer& Buffer(SoundId sound) const { return buffers[Index(sound)]; }
  const SoundTraits& Traits(SoundId sound) const { return traits[Index(sound)]; }
  /// Synthesises every sound, the first time it is called; returns at once after that.
  void MakeAll() const;

private:
  using Maker = std::vector<float> (*)();

  std::array<Maker, kSoundCount> makers{};
  mutable std::array<SoundBuffer, kSoundCount> buffers;
  mutable bool made = false;
  std::array<SoundTraits, kSoundCount> traits;
};

}  // namespace tumble
