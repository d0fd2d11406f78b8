/*
 * Runs one timed action: raises settings on a character and its puppet, waits out the length in a
 * routine, then puts them back. Act checks the references and starts ActionRoutine, which brackets
 * its wait with PreActionProcess and PostActionProcess. There is room for one set of saved values,
 * so a second PreActionProcess must not run before the first is undone. The clip is handled apart
 * from this: it goes into the animator when set, not when the action starts.
 */
#include "game/characters/ActionBase.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"

#include "animation/AnimationClip.h"
#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "engine/Log.h"
#include "engine/RequiredReferences.h"
#include "engine/Time.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <fmt/format.h>

namespace tumble {

void ActionBase::Act() {
  // Comes before the checks below, so calling this on a disabled component still ends its running
  // action and restores the values.
  if (IsRunning(actionProcessor)) {
    StopRoutine(actionProcessor);
    actionProcessor = {};
    PostActionProcess();
  }
  // A missing reference was reported at first activation; the character may also have lost its source.
  CharacterThirdPerson* character = Character.Get();
  const PuppetBehaviour* behaviour = Puppet.Get();
  if (!IsActiveAndEnabled() || character == nullptr || behaviour == nullptr) return;
  if (character->userControl() == nullptr || behaviour->Target() == nullptr) {
    Log::Warning("Action on '{}' needs a character with a control source and a puppet behaviour with a puppet",
                 Object().Name());
    return;
  }
  actionProcessor = StartRoutine(ActionRoutine());
  // With a length of 0 or less the routine is already over here, and nothing is raised.
  if (IsRunning(actionProcessor)) ActionStarted.Raise(*this);
}

void ActionBase::ActionClip(std::shared_ptr<const AnimationClip> value) {
  actionClip = std::move(value);
  if (created) ApplyClipOverride();
}

void ActionBase::SetAnimator(Animator* value) { animator = value; }

void ActionBase::OnCreation() {
  created = true;
  if (actionClip) ApplyClipOverride();
}

void ActionBase::OnFirstActivation() {
  CheckRequiredReferences(*this, "ActionBase", {{"Character", Character}, {"Puppet", Puppet}});
}

// Dereferences without checks, relying on those Act made just before starting the routine.
void ActionBase::PreActionProcess() {
  PuppetBehaviour& behaviour = *Puppet;
  valueBack = behaviour.CollisionResistance();
  behaviour.SetCollisionResistance(collisionResistance);
  Character->ActionVelocity = DashSpeed;
  tumble::Puppet& puppet = *behaviour.Target();
  pinWeightBack = puppet.PinWeight();
  puppet.SetPinWeight(1.0f);
  // The move acts through the ragdoll, as fast as the dash goes: no kinematic muscles until it is over.
  puppet.KeepSimulated(ActionLength);
}

// Looks the references up again, since either may have gone while the action ran.
void ActionBase::PostActionProcess() {
  if (CharacterThirdPerson* character = Character.Get()) character->ActionVelocity = 0.0f;
  PuppetBehaviour* behaviour = Puppet.Get();
  if (behaviour == nullptr) return;
  behaviour->SetCollisionResistance(valueBack);
  if (tumble::Puppet* puppet = behaviour->Target()) puppet->SetPinWeight(pinWeightBack);
}

Routine ActionBase::ActionRoutine() {
  float elapsed = 0.0f;
  PreActionProcess();
  while (elapsed < ActionLength) {
    // Counts the starting frame too: for 0.2 s at 0.0625 s a frame, elapsed is 0.1875 after three
    // passes and 0.25 after four, so it waits four times.
    elapsed += GetTime().DeltaTime();
    co_await NextFrame{};
  }
  PostActionProcess();
  actionProcessor = {};
}

void ActionBase::ApplyClipOverride() {
  if (!actionClip) {
    Log::Warning("Action on '{}' was given no clip; its animator stays as it is", Object().Name());
    return;
  }
  Animator* target = animator.Get();
  if (target == nullptr || target->Controller() == nullptr) {
    Log::Warning("Action on '{}' has no animator controller to play its clip in", Object().Name());
    return;
  }
  // The first call finds installed null and the controller set, so wrapped is filled before its
  // first use.
  if (target->Controller() != installed) wrapped = target->Controller();
  installed = wrapped->MakeOverride(fmt::format("{} ({})", wrapped->Name(), actionClip->Name()),
                                    {{clipToReplace, actionClip}});
  target->SetController(installed);
}

}  // namespace tumble
