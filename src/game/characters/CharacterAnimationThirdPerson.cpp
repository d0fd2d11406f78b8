/*
 * Passes state both ways between a character and its model's animator. OnAnimatorMove forwards
 * root motion to the character's Move, while OnFrameTick copies animState into animator
 * parameters. The turn value is measured from how far the object's forward has swung since the
 * previous tick, minus the degrees root motion caused, which OnAnimatorMove sums in deltaAngle.
 * AddCharacterAnimationParameters declares on a controller the same parameter names that the tick
 * writes.
 */
#include "game/characters/CharacterAnimationThirdPerson.h"

#include "game/characters/CharacterThirdPerson.h"

#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace tumble {

namespace {

/// Heading of `direction` about up, atan2(x, z) in degrees.
float Heading(const glm::vec3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

}  // namespace

bool CharacterAnimationThirdPerson::animationGrounded() const {
  const Animator* model = animator.Get();
  if (model == nullptr) return false;
  const std::string& state = model->CurrentStateName();
  return state == "Grounded Directional" || state == "Grounded Strafe";
}

void CharacterAnimationThirdPerson::OnFirstActivation() {
  CharacterAnimationBase::OnFirstActivation();
  lastForward = Object().Forward();
}

void CharacterAnimationThirdPerson::OnAnimatorMove(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) {
  if (turnRead) deltaAngle += Heading(deltaRotation * glm::vec3(0.0f, 0.0f, 1.0f));
  if (CharacterThirdPerson* character = characterController.Get()) character->Move(deltaPosition, deltaRotation);
}

void CharacterAnimationThirdPerson::OnFrameTick() {
  const float deltaTime = GetTime().DeltaTime();
  Animator* model = animator.Get();
  CharacterThirdPerson* character = characterController.Get();
  // A zero delta time would divide by zero in the turn below, so such a tick changes nothing and a
  // pending double jump stays set.
  if (deltaTime <= 0.0f || model == nullptr || character == nullptr) return;

  animatePhysics = model->GetUpdateMode() == Animator::UpdateMode::AnimatePhysics;

  const bool readsTurn = model->ReadsFloat(turn);
  if (readsTurn) {
    if (!turnRead) {
      // A controller that reads it again: the turn is counted afresh from here.
      lastForward = Object().Forward();
      deltaAngle = 0.0f;
    }
    // The turn of the last frame that root motion did not make: what the character's own turning did.
    const glm::vec3 lastForwardLocal = glm::inverse(Object().Rotation()) * lastForward;
    // After a right turn the old forward lies to the left, hence the minus sign: a 10 degree right
    // turn gives 10, and with 4 of them from root motion 6 remain.
    float angle = -Heading(lastForwardLocal) - deltaAngle;
    deltaAngle = 0.0f;
    lastForward = Object().Forward();
    // Dividing by the frame time makes this a rate: with sensitivity 0.2, 3 degrees in 0.02 s give
    // 0.3.
    angle = Clamp(angle * turnSensitivity * 0.01f / deltaTime, -1.0f, 1.0f);
    model->SetFloat(turn, Lerp(model->GetFloat(turn), angle, deltaTime * turnSpeed));
  }
  turnRead = readsTurn;

  CharacterThirdPerson::AnimState& state = character->animState;
  model->SetFloat(forward, state.moveDirection.z);
  model->SetFloat(right, state.moveDirection.x);
  model->SetBool(onGround, state.onGround);
  model->SetBool(isStrafing, state.isStrafing);
  if (character->doubleJumpEnabled) model->SetBool(doubleJump, state.doubleJump);
  // Cleared once passed on, so the flag raised in a physics tick lasts until one frame tick has
  // seen it.
  state.doubleJump = false;

  model->SetSpeed(state.onGround && state.moveDirection.z > 0.0f ? animSpeedMultiplier : 1.0f);
  if (state.action) model->SetTrigger(action);
}

void AddCharacterAnimationParameters(AnimatorController& controller) {
  controller.AddFloat("Forward");
  controller.AddFloat("Right");
  controller.AddFloat("Turn");
  controller.AddBool("OnGround", true);
  controller.AddBool("IsStrafing");
  controller.AddBool("DoubleJump");
  controller.AddTrigger("Action");
}

}  // namespace tumble
