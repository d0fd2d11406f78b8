#pragma once

#include "game/characters/CharacterAnimationBase.h"

#include "animation/Animator.h"
#include "animation/RootMotionReceiver.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

namespace tumble {

class AnimatorController;
class CharacterThirdPerson;

/// The animation driver of a character's model: each frame it writes the character's animation state into
/// the model animator's parameters ("Forward", "Right", "Turn", "OnGround", "IsStrafing", "DoubleJump" and
/// the trigger "Action"), and hands the animator's root motion to the character's `Move`. "Turn" is left at
/// its default under a controller that reads none.
class CharacterAnimationThirdPerson : public CharacterAnimationBase, public RootMotionReceiver {
public:
  /// The character this model belongs to; designer-set.
  Ref<CharacterThirdPerson> characterController;
  /// Scale of the "Turn" parameter.
  float turnSensitivity = 0.2f;
  /// Per second: smoothing rate of "Turn".
  float turnSpeed = 5.0f;
  /// Playback speed while grounded and moving forward.
  float animSpeedMultiplier = 1.0f;

  /// True while the animator's current state is "Grounded Directional" or "Grounded Strafe".
  bool animationGrounded() const override;

protected:
  /// Takes the animator on this object and remembers the model's forward.
  void OnFirstActivation() override;
  void OnFrameTick() override;
  void OnAnimatorMove(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) override;

private:
  glm::vec3 lastForward{0.0f, 0.0f, 1.0f};
  /// Degrees of root-motion turn since the last frame tick.
  float deltaAngle = 0.0f;
  /// Whether the animator's controller reads "Turn" (as of the last frame tick): a chick's reads none, and
  /// its thousands are spared the heading sums twice a frame.
  bool turnRead = true;
  // The parameters written every frame, found once per controller.
  Animator::ParameterHandle turn{"Turn"};
  Animator::ParameterHandle forward{"Forward"};
  Animator::ParameterHandle right{"Right"};
  Animator::ParameterHandle onGround{"OnGround"};
  Animator::ParameterHandle isStrafing{"IsStrafing"};
  Animator::ParameterHandle doubleJump{"DoubleJump"};
  Animator::ParameterHandle action{"Action"};
};

/// Adds to `controller` the parameters the driver writes, with their kinds and defaults: floats "Forward",
/// "Right", "Turn"; bools "OnGround" (true), "IsStrafing", "DoubleJump"; the trigger "Action". Every
/// character model's controller has them; its states and transitions are its own.
void AddCharacterAnimationParameters(AnimatorController& controller);

}  // namespace tumble
