#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <vector>

namespace tumble {

/// A weighted sum of bone poses and root motion, filled by sampling clips and read once per update. Bones
/// are numbered by whoever owns the buffer (an animator numbers the bones of its rig). Rotations blend by
/// normalised weighted sum, each aligned with what is already summed so opposite signs do not cancel.
class AnimationPose {
public:
  /// Makes room for `boneCount` bones and clears; allocates only when it grows.
  void Resize(std::size_t boneCount);
  /// Zero weight everywhere, no root motion; keeps the capacity.
  void Clear();
  /// No root motion; the bones' sums stay as they are, for an update that samples no bone.
  void ClearRootMotion() {
    rootPosition = glm::vec3(0.0f);
    rootYaw = 0.0f;
  }
  std::size_t BoneCount() const { return rotationWeights.size(); }

  /// Adds a local rotation of `bone` with `weight` (>= 0); out-of-range bones are ignored.
  void AddRotation(std::size_t bone, const glm::quat& rotation, float weight);
  /// Adds a local position (metres) of `bone` with `weight` (>= 0); out-of-range bones are ignored.
  void AddPosition(std::size_t bone, const glm::vec3& position, float weight);
  /// Adds a root displacement (metres, in the animated object's frame) and a turn about up (degrees).
  void AddRootMotion(const glm::vec3& deltaPosition, float deltaYawDegrees, float weight);

  /// Sum of the weights the rotations of `bone` were added with.
  float RotationWeight(std::size_t bone) const { return rotationWeights[bone]; }
  float PositionWeight(std::size_t bone) const { return positionWeights[bone]; }
  /// The blended rotation; where the weights sum below 1, `rest` fills the remainder.
  glm::quat Rotation(std::size_t bone, const glm::quat& rest) const;
  /// The blended position; where the weights sum below 1, `rest` fills the remainder.
  glm::vec3 Position(std::size_t bone, const glm::vec3& rest) const;

  /// Root displacement of this update, metres in the animated object's frame.
  const glm::vec3& RootDeltaPosition() const { return rootPosition; }
  /// Root turn about up of this update, degrees (positive turns forward toward right).
  float RootDeltaYaw() const { return rootYaw; }

private:
  std::vector<glm::vec4> rotationSums;  // (x, y, z, w) of the weighted quaternions
  std::vector<float> rotationWeights;
  std::vector<glm::vec3> positionSums;
  std::vector<float> positionWeights;
  glm::vec3 rootPosition{0.0f};
  float rootYaw = 0.0f;
};

}  // namespace tumble
