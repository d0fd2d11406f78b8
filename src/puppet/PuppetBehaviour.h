#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "puppet/Puppet.h"

#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "physics/Contact.h"

#include <string>

namespace tumble {

class Muscle;
class Puppet;

/// What a puppet's balance is doing.
enum class PuppetBehaviourState {
  Puppet = 0,    ///< pinned and strong: it follows the animation
  Unpinned = 1,  ///< knocked over: limp until it settles
  GetUp = 2,     ///< pins and strength coming back while the character plays its get-up
};

/// Knocks its object's puppet over when a muscle is hit hard enough, lets it fall limp, and once the
/// ragdoll has settled brings it back to the animation. The get-up moves the animated model's root under
/// the ragdoll's root muscle (through `Puppet::MoveModel`, so the character follows) and raises
/// `GetUpStarted` so the character can start its get-up clip on the model. Contacts with static colliders
/// never knock the puppet over (it stands on them). It balances the puppet on its own object unless
/// `SetPuppet` names one elsewhere.
class PuppetBehaviour : public Component {
public:
  using State = PuppetBehaviourState;

  State GetState() const { return state; }
  /// Puppet pins it at once; Unpinned knocks it over; GetUp starts the get-up from where it lies.
  void SetState(State value);
  /// Knocks the puppet over (limp) unless it is already down.
  void Unpin();
  /// The puppet this balances; null goes back to the one on this object. May change while enabled.
  void SetPuppet(Puppet* value);
  /// The puppet named by SetPuppet, else the one on this object; nullptr when neither exists.
  Puppet* Target() const;

  /// N·s: a contact beginning on a muscle knocks the puppet over when the impulse the solver put through it,
  /// or the impulse that stops its closing speed between the muscle's and the other body's masses, exceeds
  /// this.
  float CollisionResistance() const { return collisionResistance; }
  void SetCollisionResistance(float newtonSeconds);
  /// Seconds the pins and strength take to come back in GetUp.
  float GetUpTime() const { return getUpTime; }
  void SetGetUpTime(float seconds);
  /// Seconds lying limp after which the get-up starts even if the ragdoll has not settled.
  float MaxLieTime() const { return maxLieTime; }
  void SetMaxLieTime(float seconds);
  /// The muscle whose forward (+z) tells face up from face down; empty (the default) means the root muscle.
  const std::string& ChestMuscle() const { return chestMuscle; }
  void SetChestMuscle(std::string name) { chestMuscle = std::move(name); }

  /// Whether the last get-up started face up.
  bool FaceUp() const { return faceUp; }
  /// Seconds spent in the current state.
  float StateTime() const { return stateTime; }

  /// Raised once each time the puppet goes from Puppet to Unpinned.
  Event<> LostBalance;
  /// Raised when the get-up begins, after the model was moved under the ragdoll: true when lying face up.
  Event<bool> GetUpStarted;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsTick() override;

private:
  void OnMuscleContact(Muscle& muscle, const Contact& contact);
  /// Listens to the target's muscle contacts (after a change of target too); a missing target is reported.
  void Listen();
  void StartGetUp();
  bool Settled(float dt);

  State state = State::Puppet;
  float collisionResistance = 10.0f;
  float getUpTime = 1.2f;
  float maxLieTime = 1.5f;
  std::string chestMuscle;
  bool faceUp = false;
  float stateTime = 0.0f;
  float stillTime = 0.0f;  // seconds every muscle has been still
  Ref<Puppet> chosen;       // set by SetPuppet; empty: the puppet on this object
  Subscription<Puppet, Muscle&, const Contact&> contacts;  // the target's muscle contacts, while enabled
  bool listening = false;   // between OnEnable and OnDisable
};

}  // namespace tumble
