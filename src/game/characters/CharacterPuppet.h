#pragma once

#include "game/characters/CharacterThirdPerson.h"

#include "engine/Ref.h"

namespace tumble {

class PuppetBehaviour;

/// The character every template uses: a third-person character that moves, turns and jumps only while its
/// puppet stands pinned to the animation, so a knocked-down character stays where it fell until it is up
/// again. Its object is a child of the rig root, whose hierarchy holds the puppet behaviour.
class CharacterPuppet : public CharacterThirdPerson {
public:
  /// While the puppet is not in `Puppet`, zeroes the control source's move and drops the root motion.
  void Move(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) override;
  /// While the puppet is off its feet the capsule waits where it fell and the ragdoll may be thrown far
  /// away: then the root muscle's position, else the object's.
  glm::vec3 BodyPosition() const override;
  /// The puppet behaviour found on first activation, or nullptr.
  PuppetBehaviour* puppet() const;
  /// Whether the puppet stands pinned to the animation (true without a puppet behaviour): not knocked down,
  /// lying or getting up.
  bool IsStanding() const override;

protected:
  /// Takes the puppet behaviour of the character's rig (without a rig, the first one under this object's
  /// parent, or under this object at the top) and turns the body's gravity on.
  void OnFirstActivation() override;
  /// Turns as usual while the puppet stands; otherwise only keeps up pointing away from `gravityTarget`.
  void Rotate() override;
  /// No jump unless the puppet stands.
  bool Jump() override;

private:
  Ref<PuppetBehaviour> puppetBehaviour;
};

}  // namespace tumble
