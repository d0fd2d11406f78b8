#pragma once

#include "engine/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tumble {

/// A camera that follows the rig it hangs under softly instead of rigidly: each update it closes part of
/// the way to its place under the rig (the local pose it had at its first activation), so the rig's jumps
/// (a teleport, the camera handed to another character) glide instead of cutting. It updates itself in its
/// late tick; a character that holds it as its `cam` switches that off and drives it from its own late tick,
/// after the character's frame.
class FollowCamera : public Component {
public:
  /// Per second: the share of the way closed each second is 1 − e^(−followSpeed).
  float followSpeed = 8.0f;

  /// Moves `deltaTime` seconds of the way toward its place under the rig.
  void UpdateTransform(float deltaTime);

protected:
  /// Takes the current local pose as its place under the rig, and starts there.
  void OnFirstActivation() override;
  void OnLateTick() override;

private:
  glm::vec3 restPosition{0.0f};  // local, under the rig
  glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 position{0.0f};      // world: where the camera is
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace tumble
