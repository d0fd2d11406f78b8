/*
 * Turns match events into sounds. StartListening hooks the match's state changes and the scene's
 * buttons, and ListenToCharacter adds one character's puppet contacts and action at a time. State
 * changes go through PlayStateSounds, which plays a sound at once or starts a routine for a timed
 * sequence. Contacts go through Ears, which filters them and turns their impulse into a volume.
 * The handlers do nothing without the audio reference, which OnEnable fills.
 */
#include "game/match/MatchSounds.h"

#include "game/characters/ActionBase.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/LevelManager.h"

#include "audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/Contact.h"
#include "physics/RigidBody.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "widgets/Button.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

constexpr int kCountdownBeeps = 3;  // one a second of the 3 s countdown

}  // namespace

float MatchSounds::ImpactVolume(float impulse) {
  // Written as a negated comparison so that a NaN impulse is also silent.
  if (!(impulse >= kImpactThreshold)) return 0.0f;
  // Loudness grows with the log of the impulse, as hearing does; a threshold hit is soft, not silent. Knocks
  // are the match's constant undertone: the hardest stays below the cues.
  const float span = std::log(kFullImpact / kImpactThreshold);
  // An impulse of 6 gives 0.2 and 30 gives 0.7; about 13.4, the geometric middle, gives 0.45.
  // Anything harder than 30 is clamped to 0.7.
  return std::clamp(0.2f + (kLoudestKnock - 0.2f) * std::log(impulse / kImpactThreshold) / span, 0.2f, kLoudestKnock);
}

float MatchSounds::ContactImpulse(const Muscle& muscle, const Contact& contact) {
  float impulse = 0.0f;
  for (int i = 0; i < contact.pointCount; ++i) impulse += contact.points[static_cast<std::size_t>(i)].impulse;
  if (contact.pointCount == 0) return impulse;
  // A negative speed along the normal counts as zero, so bodies moving apart add nothing.
  const float closing = std::fmax(0.0f, glm::dot(contact.relativeVelocity, contact.points[0].normal));
  const float own = muscle.Body().Mass();
  const float other = contact.otherBody == nullptr || contact.otherBody->IsKinematic() ? 0.0f : contact.otherBody->Mass();
  // Masses of 2 and 6 kg reduce to 1.5 kg, so closing at 4 m/s gives 6 N·s, just enough to be
  // heard. With no other body, or a kinematic one, the muscle's own mass counts in full, as
  // against something immovable.
  const float reduced = other > 0.0f ? own * other / (own + other) : own;
  return std::fmax(impulse, reduced * closing);
}

void MatchSounds::OnEnable() { audio = AudioSystem::Of(GetEngine()); }

void MatchSounds::StartListening() {
  LevelManager* match = Match();
  // Without a match, the buttons and the page music are not set up either.
  if (match == nullptr) return;
  stateChanges.Set<&MatchSounds::OnGameState>(*match, &LevelManager::GameStateChanged, *this);
  std::vector<Button*> buttons;
  GetScene().FindComponents(buttons, true);
  taps.reserve(buttons.size());
  for (Button* button : buttons) taps.emplace_back().Set<&MatchSounds::OnTap>(*button, &Button::Clicked, *this);
  if (AudioSystem* sound = Audio()) sound->PlayMusic(SoundId::PageMusic, 1.5f);
}

void MatchSounds::ListenToCharacter(CharacterThirdPerson& character) {
  for (const Ref<CharacterThirdPerson>& known : heard) {
    if (known.Get() == &character) return;
  }
  // Recorded before the lookups below, so a character lacking a rig or an action is not looked up
  // again by a later call.
  heard.emplace_back(&character);
  if (const CharacterRig* rig = CharacterRig::Of(character.Object())) {
    Puppet* puppet = rig->GetPuppet();
    PuppetBehaviour* balance = rig->Behaviour();
    if (puppet != nullptr && balance != nullptr) {
      Ears& ears = *knocks.emplace_back(std::make_unique<Ears>());
      ears.owner = this;
      ears.balance = balance;
      ears.contacts.Set<&Ears::OnMuscleContact>(*puppet, &Puppet::MuscleContact, ears);
    }
  }
  if (auto* action = character.GetComponent<ActionBase>()) {
    dashes.emplace_back().Set<&MatchSounds::OnDash>(*action, &ActionBase::ActionStarted, *this);
  }
}

void MatchSounds::OnGameState(GameState state) { PlayStateSounds(state); }

void MatchSounds::PlayStateSounds(GameState state) {
  AudioSystem* sound = Audio();
  if (sound == nullptr) return;
  switch (state) {
    case GameState::Countdown:
      sound->StopMusic(0.8f);
      StartRoutine(CountdownBeeps());
      break;
    case GameState::GamePlay:
      sound->Play(SoundId::StartWhistle);
      break;
    case GameState::End:
      // The result is read now and passed by value, so nothing that happens during the routine's
      // waits can change which stinger plays.
      StartRoutine(EndOfMatch(PlayerWon()));
      break;
    case GameState::Idle:
      break;
  }
}

Routine MatchSounds::CountdownBeeps() {
  for (int beep = 0; beep < kCountdownBeeps; ++beep) {
    // The wait comes before the second and third beeps only, so they sound at 0, 1 and 2 s.
    if (beep > 0) co_await Seconds{1.0f};
    if (AudioSystem* sound = Audio()) sound->Play(SoundId::CountdownBeep);
  }
}

Routine MatchSounds::EndOfMatch(bool won) {
  if (AudioSystem* sound = Audio()) sound->Play(SoundId::StartWhistle, 1.0f, 0.9f);
  co_await Seconds{kStingerDelay};
  if (AudioSystem* sound = Audio()) sound->Play(won ? SoundId::WinStinger : SoundId::LoseStinger);
  // Counted from the stinger, so the music returns 0.7 + 2.5 = 3.2 s after the whistle.
  co_await Seconds{kMusicAfterEnd};
  if (AudioSystem* sound = Audio()) sound->PlayMusic(SoundId::PageMusic, 2.0f);
}

void MatchSounds::OnTap() {
  if (AudioSystem* sound = Audio()) sound->Play(SoundId::InterfaceTap);
}

void MatchSounds::Ears::OnMuscleContact(Muscle& muscle, const Contact& contact) {
  AudioSystem* sound = owner->Audio();
  const PuppetBehaviour* standing = balance.Get();
  if (sound == nullptr || standing == nullptr) return;
  // The ground and the walls are heard only under a body that is down; standing, they are its footsteps.
  if (contact.otherBody == nullptr && standing->GetState() != PuppetBehaviourState::Unpinned) return;
  const double now = owner->GetTime().GameTime();
  // A negative lastKnock means no knock has sounded yet.
  if (lastKnock >= 0.0 && now - lastKnock < kKnockInterval) return;
  const float volume = ImpactVolume(ContactImpulse(muscle, contact));
  if (volume <= 0.0f) return;
  // Set only once a knock is loud enough, so a faint brush cannot mute a hard hit right after it.
  lastKnock = now;
  const glm::vec3 at = contact.pointCount > 0 ? contact.points[0].position : muscle.Body().Object().Position();
  // Harder hits sound deeper.
  sound->PlayAt(SoundId::BodyImpact, at, volume, 1.15f - 0.4f * volume);
}

void MatchSounds::OnDash(ActionBase& action) {
  if (AudioSystem* sound = Audio()) sound->PlayAt(SoundId::Dash, action.Object().Position(), 0.8f);
}

}  // namespace tumble
