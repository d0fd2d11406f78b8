#pragma once

#include "audio/AudioBackend.h"
#include "audio/NullAudioBackend.h"
#include "audio/SoundLibrary.h"

#include "engine/EngineSystem.h"

#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string_view>

namespace tumble {

class Engine;
class SceneObject;

/// The game's sound: the front that game code plays through. A play names a sound, a volume and a pitch,
/// and optionally a world position, which the listener (the main camera, found through the listener
/// source) turns into a pan and a fall-off with distance. Each sound has its bus (effects, interface,
/// music), a limit of plays heard at once, and a small random spread of pitch drawn from the layer's own
/// generator, never the game's. Volumes and the mute live in the settings store; `M` toggles the mute.
/// Plays go to a backend: the null one (records, headless and tests) until the window sets a device's.
/// Nothing here allocates per play.
class AudioSystem : public EngineSystem {
public:
  /// Settings store keys: effects and music volumes (floats, 0 to 1) and the mute (integer 1 or 0).
  static constexpr std::string_view kEffectsVolumeKey = "EffectsVolume";
  static constexpr std::string_view kMusicVolumeKey = "MusicVolume";
  static constexpr std::string_view kMutedKey = "SoundMuted";
  /// Metres from the listener within which a positioned play is heard at its full volume; beyond, it
  /// falls off as this over the distance.
  static constexpr float kFullVolumeDistance = 16.0f;
  /// A positioned play quieter than this after distance is not played at all.
  static constexpr float kAudibleVolume = 0.05f;
  /// How far to one side a positioned play may pan (never wholly into one ear).
  static constexpr float kMaxPan = 0.8f;

  /// The listener's object, or nullptr when there is none (plays are then heard unpanned, at full volume).
  using ListenerSource = std::function<const SceneObject*()>;

  /// Adds itself to `engine`'s systems, makes the sounds, reads the volumes and the mute from its store.
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The engine's audio, or nullptr when it has none.
  static AudioSystem* Of(Engine& engine);

  /// Plays `sound` unpositioned (interface, music cues): `volume` 0 to 1 of the sound's own level,
  /// `pitch` a rate (1: as made) before the sound's random spread.
  void Play(SoundId sound, float volume = 1.0f, float pitch = 1.0f);
  /// Plays `sound` at a world position, panned and attenuated from the listener.
  void PlayAt(SoundId sound, const glm::vec3& position, float volume = 1.0f, float pitch = 1.0f);
  /// Fades a looping sound in on the music channel (the one already playing only keeps going).
  void PlayMusic(SoundId sound, float fadeSeconds = 1.0f);
  void StopMusic(float fadeSeconds = 1.0f);

  /// Volumes 0 to 1, kept in the settings store; the interface bus follows the effects volume.
  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);
  float EffectsVolume() const { return effectsVolume; }
  float MusicVolume() const { return musicVolume; }
  /// Mutes or unmutes; `remember` keeps it in the settings store (the `M` key does), else for this run only
  /// (`--mute`). Effects asked for while muted are not played; the music channel keeps its place.
  void SetMuted(bool muted, bool remember);
  bool Muted() const { return muted; }

  /// Replaces the backend (the window's device); null goes back to the null one.
  void SetBackend(std::unique_ptr<AudioBackend> device);
  /// The null backend's record, or nullptr while a device plays.
  const NullAudioBackend* Recorder() const;
  void SetListenerSource(ListenerSource source) { listenerSource = std::move(source); }
  const SoundLibrary& Library() const { return library; }

  /// The `M` key.
  void Animate(float deltaTime) override;
  /// Takes the listener's pose for the plays of the next frame, after the camera moved.
  void Render() override;

private:
  void Send(SoundId sound, float volume, float pitch, float pan);
  /// False when `sound` already has its limit of plays sounding; else books a place until it ends.
  bool TakePlace(SoundId sound, float pitch);
  void SendGains();

  Engine& engine;
  SoundLibrary library;
  NullAudioBackend recorder;               // the backend until a device is set
  std::unique_ptr<AudioBackend> device;    // when set, plays go here
  AudioBackend* backend = &recorder;
  ListenerSource listenerSource;
  bool hasListener = false;
  glm::vec3 listenerPosition{0.0f};
  glm::vec3 listenerRight{1.0f, 0.0f, 0.0f};
  static constexpr int kMaxPlacesPerSound = 4;
  std::array<std::array<double, kMaxPlacesPerSound>, kSoundCount> busyUntil{};  // real seconds
  std::minstd_rand pitchRandom{0x5eed};   // the layer's own: the game's random source never sees a play
  float effectsVolume = 1.0f;
  float musicVolume = 1.0f;
  bool muted = false;
};

}  // namespace tumble
