#pragma once

#include "animation/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tumble {

/// Sits on a character's animated model, a child of the character's object, and lets the model ease after
/// the physics body instead of riding it rigidly, which hides the steps of the physics rate. While the
/// model's animator culls its unseen bones, nothing looks at the model's place either: the model then keeps
/// its rest place under the character, and only its turn eases (the turn steers the root motion).
class CharacterAnimationBase : public Component {
public:
  /// Ease toward the rest pose relative to the character; off: follow it rigidly.
  bool smoothFollow = true;
  /// Per second: easing rate of the smooth follow.
  float smoothFollowSpeed = 20.0f;
  /// Whether the model's animator runs in the physics step; the follow then runs there too.
  bool animatePhysics = false;

  /// World position the model turns and animates about.
  virtual glm::vec3 GetPivotPoint() const;
  /// Whether the model is in a state that allows a jump; always true here.
  virtual bool animationGrounded() const { return true; }

  /// Starts the next ease from where the model is now, so a teleported character's model does not glide
  /// over from the old place.
  void ResetFollow();

protected:
  /// Takes the animator on this object, and remembers the model's pose and its rest pose relative to the
  /// character.
  void OnFirstActivation() override;
  void OnLateTick() override;
  void OnPhysicsTick() override;

  Ref<Animator> animator;

private:
  void SmoothFollow(float deltaTime);

  bool placeHeld = false;  // the last follow kept the model at its rest place, unseen
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace tumble
