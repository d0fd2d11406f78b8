/*
 * Carries the game's calls over to the thread on which SDL2_mixer asks for sound. Each call
 * becomes a Command that Push puts in the ring; Fill, hooked in by Open, takes the waiting
 * commands in order, applies them to the mixer, then mixes and converts as many samples as the
 * device wants. `head` and `tail` only count up, and the modulo picks the slot, so their
 * difference is the number of commands waiting. Push must stay on one thread, since it alone moves
 * `head`.
 */
#include "audio/SdlMixerBackend.h"

#include "engine/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tumble {

namespace {

constexpr int kChannels = 2;
// 512 frames is 11.6 ms at 44.1 kHz: short enough for a hit to land with its picture.
constexpr int kBlockFrames = 512;

}  // namespace

SdlMixerBackend::SdlMixerBackend() = default;

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("No sound: SDL cannot start its audio ({})", SDL_GetError());
    return nullptr;
  }
  // No format changes allowed: SDL converts for the device, and the mix stays 44.1 kHz 16-bit stereo.
  if (Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_S16SYS, kChannels, kBlockFrames, nullptr, 0) != 0) {
    Log::Warning("No sound: the audio device does not open ({})", Mix_GetError());
    // Balances the SDL_InitSubSystem above, which SDL counts; the destructor does the same for a
    // backend that opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
  // The device may ask for more than one block at a time; the fill loops over this much.
  backend->scratch.assign(static_cast<std::size_t>(kBlockFrames * kChannels), 0.0f);
  backend->open = true;
  // Hooked in last, because the device's thread may call Fill from here on. Fill needs `scratch`
  // sized: with an empty one its loop would take 0 samples a pass and never end.
  Mix_HookMusic(&SdlMixerBackend::Fill, backend.get());
  Log::Info("Sound on the '{}' driver", SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "?");
  return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
  if (!open) return;
  // Unhook and close before reading the counters below, which Fill writes without any
  // synchronisation.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  if (blocks > 0) {
    const double microseconds = 1e6 / static_cast<double>(SDL_GetPerformanceFrequency());
    Log::Info("Sound: {} blocks mixed, {:.1f} us on average, {:.1f} us at most", blocks,
              static_cast<double>(ticksTotal) / static_cast<double>(blocks) * microseconds,
              static_cast<double>(ticksLongest) * microseconds);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::Push(const Command& command) {
  const std::size_t at = head.load(std::memory_order_relaxed);
  // Full when 256 commands wait, as with head 300 and tail 44. The acquire pairs with Fill's
  // release of `tail`, so a slot is overwritten only after Fill has finished with it.
  if (at - tail.load(std::memory_order_acquire) >= kRingSize) {
    dropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  ring[at % kRingSize] = command;
  // Released after the slot is written, so that Fill, once it sees the new head, also sees the
  // whole command.
  head.store(at + 1, std::memory_order_release);
}

void SdlMixerBackend::Play(const PlayRequest& request) {
  // Equal power: the sum of the sides' squares is the same wherever the sound sits.
  const float angle = (std::clamp(request.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
  Command command;
  command.kind = Command::Kind::Start;
  // Pan -1 gives angle 0, all left; pan 0 gives pi/4, about 0.707 on each side; pan 1 gives pi/2,
  // all right.
  command.voice = VoiceStart{.buffer = request.buffer,
                             .gainLeft = request.volume * std::cos(angle),
                             .gainRight = request.volume * std::sin(angle),
                             .pitch = request.pitch,
                             .bus = request.bus};
  Push(command);
}

void SdlMixerBackend::PlayMusic(SoundId /*sound*/, const SoundBuffer& buffer, float fadeSeconds, double /*time*/) {
  Command command;
  command.kind = Command::Kind::Music;
  // Only the address crosses to the other thread, so the buffer must stay alive while the music
  // can play.
  command.voice.buffer = &buffer;
  command.fadeSeconds = fadeSeconds;
  Push(command);
}

void SdlMixerBackend::StopMusic(float fadeSeconds, double /*time*/) {
  Command command;
  command.kind = Command::Kind::StopMusic;
  command.fadeSeconds = fadeSeconds;
  Push(command);
}

void SdlMixerBackend::SetBusGains(const std::array<float, kBusCount>& gains) {
  Command command;
  command.kind = Command::Kind::Gains;
  command.gains = gains;
  Push(command);
}

void SdlMixerBackend::Apply(const Command& command) {
  switch (command.kind) {
    case Command::Kind::Start: mixer.Start(command.voice); break;
    case Command::Kind::Music: mixer.PlayMusic(command.voice.buffer, 1.0f, command.fadeSeconds); break;
    case Command::Kind::StopMusic: mixer.StopMusic(command.fadeSeconds); break;
    case Command::Kind::Gains:
      for (std::size_t bus = 0; bus < kBusCount; ++bus) mixer.SetBusGain(static_cast<Bus>(bus), command.gains[bus]);
      break;
  }
}

void SdlMixerBackend::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto& backend = *static_cast<SdlMixerBackend*>(self);
  const std::uint64_t started = SDL_GetPerformanceCounter();
  // Read once, so commands pushed while the loop runs wait for the next call and the loop stays
  // bounded.
  const std::size_t end = backend.head.load(std::memory_order_acquire);
  std::size_t at = backend.tail.load(std::memory_order_relaxed);
  for (; at != end; ++at) backend.Apply(backend.ring[at % kRingSize]);
  backend.tail.store(at, std::memory_order_release);

  auto* out = reinterpret_cast<std::int16_t*>(stream);
  // Counts both channels: 4096 bytes are 2048 samples, or 1024 frames, which take two passes of
  // the 1024-float scratch.
  std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  while (samples > 0) {
    const std::size_t now = std::min(samples, backend.scratch.size());
    const std::span<float> block(backend.scratch.data(), now);
    backend.mixer.Mix(block);
    Mixer::ToS16(block, std::span<std::int16_t>(out, now));
    out += now;
    samples -= now;
  }
  const std::uint64_t took = SDL_GetPerformanceCounter() - started;
  ++backend.blocks;
  backend.ticksTotal += took;
  backend.ticksLongest = std::max(backend.ticksLongest, took);
}

}  // namespace tumble
