#pragma once

#include "game/match/GameState.h"

#include "game/characters/ActionBase.h"
#include "game/match/LevelManager.h"

#include "audio/AudioSystem.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"
#include "widgets/Button.h"

#include <memory>
#include <vector>

namespace tumble {

class CharacterThirdPerson;
class Muscle;
struct Contact;

/// What every match sounds like, heard from its manager's events: the page music before and after the
/// match, a beep for each second of the countdown, the whistle at the start and the end, the win or lose
/// stinger, a tap for each button of the scene, and for each character that `ListenToCharacter` names the
/// whoosh of its dash and a knock scaled by the impulse of each hard hit on its puppet: a body against it
/// harder than kImpactThreshold, or the ground and walls while it is down (a standing puppet's feet on the
/// floor are not knocks). Each match type
/// derives one that adds its own events; the sounds go through the engine's AudioSystem, and without one
/// the component stays silent.
class MatchSounds : public Component {
public:
  /// N·s a hit must put through a muscle to be heard: below it, feet and brushes stay quiet.
  static constexpr float kImpactThreshold = 6.0f;
  /// N·s of a hit heard at kLoudestKnock.
  static constexpr float kFullImpact = 30.0f;
  /// The volume of the hardest knocks.
  static constexpr float kLoudestKnock = 0.7f;
  /// Seconds from the end's whistle to the win or lose stinger.
  static constexpr float kStingerDelay = 0.7f;
  /// Seconds after the stinger before the music comes back, when it has rung out.
  static constexpr float kMusicAfterEnd = 2.5f;

  /// The knock's volume for a hit of `impulse` N·s (0: not heard).
  static float ImpactVolume(float impulse);
  /// N·s of a contact beginning on `muscle`: the solver's impulse, or the one that stops the closing
  /// speed between the two masses when the solver has not pushed yet (as the puppet judges a hit).
  static float ContactImpulse(const Muscle& muscle, const Contact& contact);

protected:
  void OnEnable() override;
  /// The manager's match; nullptr while its reference is unset.
  virtual LevelManager* Match() const = 0;
  /// Whether the human's side won, asked at End.
  virtual bool PlayerWon() const = 0;
  /// Plays what a state change sounds like; match types add theirs and call this one.
  virtual void PlayStateSounds(GameState state);

  /// Starts listening to the match and the scene's buttons; the page music begins. Call once, from the
  /// derived component's first activation, once its references are checked.
  void StartListening();
  /// Knocks and dashes of `character` from now on (once per character; again does nothing).
  void ListenToCharacter(CharacterThirdPerson& character);
  /// The engine's audio; nullptr when it has none.
  AudioSystem* Audio() const { return audio.Get(); }

private:
  /// One character's knocks: its puppet's contacts, judged by how the character stands, at most one knock
  /// per kKnockInterval.
  struct Ears {
    MatchSounds* owner = nullptr;
    Ref<PuppetBehaviour> balance;
    Subscription<Puppet, Muscle&, const Contact&> contacts;
    double lastKnock = -1.0;  // game seconds
    void OnMuscleContact(Muscle& muscle, const Contact& contact);
  };
  /// Seconds between two knocks of one character: a ragdoll landing touches down with every limb at once.
  static constexpr double kKnockInterval = 0.15;

  void OnGameState(GameState state);
  void OnTap();
  void OnDash(ActionBase& action);
  Routine CountdownBeeps();
  Routine EndOfMatch(bool won);

  Ref<AudioSystem> audio;  // found at enable
  Subscription<LevelManager, GameState> stateChanges;
  std::vector<Subscription<Button>> taps;
  std::vector<std::unique_ptr<Ears>> knocks;  // held by pointer: the events know each one's address
  std::vector<Subscription<ActionBase, ActionBase&>> dashes;
  std::vector<Ref<CharacterThirdPerson>> heard;  // characters ListenToCharacter took
};

}  // namespace tumble
