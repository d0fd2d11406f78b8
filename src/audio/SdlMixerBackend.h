#pragma once

#include "audio/AudioBackend.h"
#include "audio/Mixer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tumble {

/// The window's sound: SDL2_mixer opens the device (44.1 kHz, 16-bit stereo) and calls our Mixer for every
/// block it plays, through its music hook; SDL2_mixer has no per-play pitch, so the mix is ours. The game's
/// thread hands plays over through a fixed ring that the device's thread drains at the start of each block,
/// so neither side locks or allocates. The environment chooses the device as SDL does (SDL_AUDIODRIVER:
/// `disk` writes the mix to SDL_DISKAUDIOFILE).
class SdlMixerBackend : public AudioBackend {
public:
  /// Null, with the reason logged, when no device can be opened; the game then plays silent.
  static std::unique_ptr<SdlMixerBackend> Open();
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void Play(const PlayRequest& request) override;
  void PlayMusic(SoundId sound, const SoundBuffer& buffer, float fadeSeconds, double time) override;
  void StopMusic(float fadeSeconds, double time) override;
  void SetBusGains(const std::array<float, kBusCount>& gains) override;

  /// Commands that found the ring full and were dropped (a stalled device).
  std::uint64_t Dropped() const { return dropped.load(std::memory_order_relaxed); }
  /// Closing says how many blocks were mixed and what they cost (mean and longest), in the log.

private:
  struct Command {
    enum class Kind : std::uint8_t { Start, Music, StopMusic, Gains };
    Kind kind = Kind::Start;
    VoiceStart voice;
    float fadeSeconds = 0.0f;
    std::array<float, kBusCount> gains{};
  };
  static constexpr std::size_t kRingSize = 256;  // a power of two

  SdlMixerBackend();
  void Push(const Command& command);
  /// On the device's thread: the commands waiting, then the block.
  static void Fill(void* self, std::uint8_t* stream, int bytes);
  void Apply(const Command& command);

  std::array<Command, kRingSize> ring{};
  std::atomic<std::size_t> head{0};  // written by the game's thread
  std::atomic<std::size_t> tail{0};  // written by the device's thread
  std::atomic<std::uint64_t> dropped{0};
  Mixer mixer;                  // the device's thread's alone once open
  std::vector<float> scratch;   // one block of float frames, sized at open
  bool open = false;
  // The device's thread's own, read once it has stopped: the blocks mixed and their cost in counter ticks.
  std::uint64_t blocks = 0;
  std::uint64_t ticksTotal = 0;
  std::uint64_t ticksLongest = 0;
};

}  // namespace tumble
