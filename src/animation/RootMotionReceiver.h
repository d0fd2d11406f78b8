#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tumble {

/// Implemented by a component next to an Animator that moves the object itself (a character driver): it
/// then receives each update's root motion instead of the animator applying it.
class RootMotionReceiver {
public:
  virtual ~RootMotionReceiver() = default;
  /// `deltaPosition` in metres in world space (already turned and scaled by the animated object);
  /// `deltaRotation` a turn about world up.
  virtual void OnAnimatorMove(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) = 0;
};

}  // namespace tumble
