/*
 * Turns requests for sounds into calls on one backend, either a device or the built-in recorder.
 * One-shot plays go through Send, which filters them, varies the pitch and books a place;
 * positioned ones first get a pan and fall-off from the listener pose that Render stored. Volumes
 * and the mute travel separately as bus gains, so a change to them or to the backend ends in
 * SendGains.
 */
#include "audio/AudioSystem.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Key.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// A NaN or infinite value counts as full volume; clamp alone would let NaN through.
float Volume01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

}  // namespace

AudioSystem::AudioSystem(Engine& owner) : engine(owner) {
  SettingsStore& settings = owner.Settings();
  effectsVolume = Volume01(settings.GetFloat(kEffectsVolumeKey, 1.0f));
  musicVolume = Volume01(settings.GetFloat(kMusicVolumeKey, 1.0f));
  muted = settings.GetInt(kMutedKey, 0) != 0;
  // Works before a device exists, because backend already points at the recorder through its
  // member initialiser.
  SendGains();
  owner.AddSystem(*this);
}

AudioSystem::~AudioSystem() { engine.RemoveSystem(*this); }

AudioSystem* AudioSystem::Of(Engine& engine) { return engine.FindSystem<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> value) {
  device = std::move(value);
  if (device) library.MakeAll();  // before the game starts, not at each sound's first play
  // Repointed before the gains go out, since the assignment above destroyed any previous device;
  // SendGains then tells the new backend the current volumes.
  backend = device ? device.get() : &recorder;
  SendGains();
}

const NullAudioBackend* AudioSystem::Recorder() const { return device ? nullptr : &recorder; }

void AudioSystem::Play(SoundId sound, float volume, float pitch) { Send(sound, volume, pitch, 0.0f); }

void AudioSystem::PlayAt(SoundId sound, const glm::vec3& position, float volume, float pitch) {
  if (!hasListener) {
    Send(sound, volume, pitch, 0.0f);
    return;
  }
  const glm::vec3 offset = position - listenerPosition;
  const float distance = glm::length(offset);
  // Full volume up to 16 m, then inverse distance: at 32 m the factor is 0.5, and a play at volume
  // 1 is dropped beyond 320 m.
  const float falloff = distance > kFullVolumeDistance ? kFullVolumeDistance / distance : 1.0f;
  if (volume * falloff < kAudibleVolume) return;
  // Pan by the side the sound is on, as seen along the ground; a sound right below is centred.
  const glm::vec3 flat(offset.x, 0.0f, offset.z);
  const float flatLength = glm::length(flat);
  const float pan = flatLength > 1e-3f ? kMaxPan * glm::dot(flat / flatLength, listenerRight) : 0.0f;
  Send(sound, volume * falloff, pitch, pan);
}

void AudioSystem::Send(SoundId sound, float volume, float pitch, float pan) {
  // A play refused here neither draws from the pitch generator nor books a place. The negated
  // pitch test also rejects NaN, and keeps a zero pitch away from the division in TakePlace.
  if (sound == SoundId::Count || muted || volume <= 0.0f || !(pitch > 0.0f)) return;
  // The first play heard makes them all, so that no later play waits for (or allocates) its samples.
  library.MakeAll();
  const SoundTraits& traits = library.Traits(sound);
  if (traits.pitchSpread > 0.0f) {
    std::uniform_real_distribution<float> spread(-traits.pitchSpread, traits.pitchSpread);
    pitch *= 1.0f + spread(pitchRandom);
  }
  if (!TakePlace(sound, pitch)) return;
  backend->Play({.sound = sound,
                 .buffer = &library.Buffer(sound),
                 .bus = traits.bus,
                 .volume = std::min(volume, 1.0f),
                 .pan = pan,
                 .pitch = pitch,
                 .time = engine.GetTime().GameTime()});
}

bool AudioSystem::TakePlace(SoundId sound, float pitch) {
  // Clamped to the row's size, so the loop below cannot index past it, and at least one play can
  // sound.
  const int limit = std::clamp(library.Traits(sound).maxAtOnce, 1, kMaxPlacesPerSound);
  const double now = engine.GetTime().RealTime();
  std::array<double, kMaxPlacesPerSound>& places = busyUntil[Index(sound)];
  for (int i = 0; i < limit; ++i) {
    if (places[static_cast<std::size_t>(i)] <= now) {
      // The end is worked out, not reported by the backend: a 0.6 s sound at pitch 1.2 holds its
      // place for 0.5 s.
      places[static_cast<std::size_t>(i)] = now + library.Buffer(sound).Duration() / pitch;
      return true;
    }
  }
  return false;
}

void AudioSystem::PlayMusic(SoundId sound, float fadeSeconds) {
  // The mute is not checked here: music starts anyway and is silenced by its bus gain, so unmuting
  // makes it heard.
  if (sound == SoundId::Count) return;
  // Without a device the recorder keeps which music plays, not its samples: they are not made for it.
  static const SoundBuffer kNoSamples;
  const SoundBuffer& buffer = device ? library.Buffer(sound) : kNoSamples;
  backend->PlayMusic(sound, buffer, fadeSeconds, engine.GetTime().GameTime());
}

void AudioSystem::StopMusic(float fadeSeconds) { backend->StopMusic(fadeSeconds, engine.GetTime().GameTime()); }

void AudioSystem::SetEffectsVolume(float volume) {
  effectsVolume = Volume01(volume);
  engine.Settings().SetFloat(kEffectsVolumeKey, effectsVolume);
  SendGains();
}

void AudioSystem::SetMusicVolume(float volume) {
  musicVolume = Volume01(volume);
  engine.Settings().SetFloat(kMusicVolumeKey, musicVolume);
  SendGains();
}

void AudioSystem::SetMuted(bool value, bool remember) {
  muted = value;
  if (remember) engine.Settings().SetInt(kMutedKey, value ? 1 : 0);
  SendGains();
}

void AudioSystem::SendGains() {
  const float on = muted ? 0.0f : 1.0f;
  // The order must match the bus indices: effects, interface, music.
  backend->SetBusGains({on * effectsVolume, on * effectsVolume, on * musicVolume});
}

void AudioSystem::Animate(float /*deltaTime*/) {
  if (engine.GetInput().GetKeyDown(Key::M)) {
    SetMuted(!muted, true);
    Log::Info("Sound {}", muted ? "muted (M to turn it on)" : "on");
  }
}

void AudioSystem::Render() {
  const SceneObject* listener = listenerSource ? listenerSource() : nullptr;
  hasListener = listener != nullptr;
  if (!hasListener) return;
  listenerPosition = listener->Position();
  listenerRight = listener->Right();
}

}  // namespace tumble
