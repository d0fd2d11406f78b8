#pragma once

#include "game/characters/CharacterBase.h"

#include "engine/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace tumble {

class UserControlThirdPerson;

/// A character driven by one control source at a time, chosen through `userControl`. This holds the public
/// fields the rest of the game reads and the control link; the per-frame preparation of the animation
/// state, the physics tick that turns the accumulated root motion into body velocity, the ground check,
/// turning and jumping come with the character's movement.
class CharacterThirdPerson : public CharacterBase {
public:
  /// True for the human player's character; set by the match managers.
  bool IsPlayer = false;
  /// Name shown above the character and in rankings.
  std::string DisplayName;
  /// m/s per unit of move length while an action runs; while non-zero, root motion does not drive the
  /// body. Set and cleared by the character's action.
  float ActionVelocity = 0.0f;
  /// Factor on the horizontal velocity that root motion produces; vertical velocity is not scaled.
  float SpeedMultiplier = 1.0f;

  /// The current control source; nullptr only when the character has none at all.
  UserControlThirdPerson* userControl() const;
  /// Takes `value`, or the control source on this character's own object when `value` is nullptr, and
  /// links it to this character. The previous source keeps its link to this character.
  void userControl(UserControlThirdPerson* value);

  /// Result of the latest ground check; true from the first activation until a check says otherwise.
  bool onGround() const { return grounded; }

  /// Adds the root motion to what has accumulated since the last physics tick.
  void Move(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) override;
  /// Metres of root motion, world space, accumulated since the last physics tick.
  const glm::vec3& FixedDeltaPosition() const { return fixedDeltaPosition; }
  /// Root-motion turn accumulated since the last physics tick; identity at first.
  const glm::quat& FixedDeltaRotation() const { return fixedDeltaRotation; }

protected:
  /// A template that set no control source gets the one on this object, not linked until the first write
  /// of `userControl`.
  void OnCreation() override;
  void OnFirstActivation() override;

  glm::vec3 fixedDeltaPosition{0.0f};
  glm::quat fixedDeltaRotation{1.0f, 0.0f, 0.0f, 0.0f};

private:
  Ref<UserControlThirdPerson> control;
  bool grounded = false;
};

}  // namespace tumble
