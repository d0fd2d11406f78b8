#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <string>

namespace tumble {

class AnimationClip;
class Animator;
class AnimatorController;
class CharacterThirdPerson;
class PuppetBehaviour;

/// A character's one timed action (a dash by default): for `ActionLength` seconds of frame time the
/// character shoots along its move direction at `DashSpeed` and its puppet cannot be knocked over and
/// follows the action animation fully; everything is put back at the end. The model's animator plays
/// `actionClip` in place of the clip named `clipToReplace`.
class ActionBase : public Component {
public:
  /// Seconds of frame time the action lasts.
  float ActionLength = 0.2f;
  /// m/s per unit of move length given to the character's `ActionVelocity` during the action.
  float DashSpeed = 2.0f;
  /// The character of the template.
  Ref<CharacterThirdPerson> Character;
  /// The character's puppet behaviour; its puppet is the one whose pin weight the action raises.
  Ref<PuppetBehaviour> Puppet;

  /// Starts the action, ending a running one first so that its saved values are put back. `InAction` is
  /// true on return unless `ActionLength` ≤ 0. Refused with a warning without `Character`, its control
  /// source, `Puppet` or the puppet behind it.
  virtual void Act();
  /// Raised with this action each time one starts (what its sound listens to).
  Event<ActionBase&> ActionStarted;
  /// True while the action routine runs.
  bool InAction() const { return IsRunning(actionProcessor); }

  /// Sets the clip the action plays; once created, wraps the animator's current controller again.
  void ActionClip(std::shared_ptr<const AnimationClip> value);
  /// The model's animator whose clip is overridden; designer-set before creation.
  void SetAnimator(Animator* value);
  /// Name of the animator's clip that the action clip replaces; designer-set before creation.
  void SetClipToReplace(std::string value) { clipToReplace = std::move(value); }
  /// N·s: the puppet behaviour's collision resistance during the action.
  void SetCollisionResistance(float newtonSeconds) { collisionResistance = newtonSeconds; }

protected:
  void OnCreation() override;
  /// `Character` and `Puppet` are required: a missing one is reported once and switches the action off.
  void OnFirstActivation() override;

  /// Saves and raises collision resistance, sets `ActionVelocity`, saves and raises the pin weight to 1, and
  /// keeps the puppet simulated for the action (Puppet::KeepSimulated).
  virtual void PreActionProcess();
  /// Clears `ActionVelocity` and puts back the saved collision resistance and pin weight.
  virtual void PostActionProcess();

private:
  Routine ActionRoutine();
  void ApplyClipOverride();

  std::shared_ptr<const AnimationClip> actionClip;
  Ref<Animator> animator;
  std::string clipToReplace = "Esc_Slide_All";
  float collisionResistance = 10000.0f;
  RoutineHandle actionProcessor;
  float valueBack = 0.0f;
  float pinWeightBack = 1.0f;
  bool created = false;
  // Overrides match the original clip names and never chain, so a new clip wraps the controller under the
  // override this action installed, as long as that override is still the current one.
  std::shared_ptr<const AnimatorController> wrapped;
  std::shared_ptr<const AnimatorController> installed;
};

}  // namespace tumble
