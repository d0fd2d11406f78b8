/*
 * Blends weighted samples per bone by keeping running sums and total weights, which Rotation and
 * Position turn into a result on request. Weight short of 1 is filled with the caller's rest
 * value. Sums carry over until Clear, so it must run before each new blend.
 */
#include "animation/AnimationPose.h"

#include <algorithm>

namespace tumble {

void AnimationPose::Resize(std::size_t boneCount) {
  rotationSums.resize(boneCount);
  rotationWeights.resize(boneCount);
  positionSums.resize(boneCount);
  positionWeights.resize(boneCount);
  Clear();
}

void AnimationPose::Clear() {
  std::fill(rotationSums.begin(), rotationSums.end(), glm::vec4(0.0f));
  std::fill(rotationWeights.begin(), rotationWeights.end(), 0.0f);
  std::fill(positionSums.begin(), positionSums.end(), glm::vec3(0.0f));
  std::fill(positionWeights.begin(), positionWeights.end(), 0.0f);
  ClearRootMotion();
}

void AnimationPose::AddRotation(std::size_t bone, const glm::quat& rotation, float weight) {
  if (bone >= rotationSums.size() || weight <= 0.0f) return;
  glm::vec4 q(rotation.x, rotation.y, rotation.z, rotation.w);
  // q and -q are the same rotation; without the flip, samples of opposite sign would cancel out.
  if (glm::dot(rotationSums[bone], q) < 0.0f) q = -q;
  rotationSums[bone] += q * weight;
  rotationWeights[bone] += weight;
}

void AnimationPose::AddPosition(std::size_t bone, const glm::vec3& position, float weight) {
  if (bone >= positionSums.size() || weight <= 0.0f) return;
  positionSums[bone] += position * weight;
  positionWeights[bone] += weight;
}

void AnimationPose::AddRootMotion(const glm::vec3& deltaPosition, float deltaYawDegrees, float weight) {
  if (weight <= 0.0f) return;
  // Root motion isn't divided by its weight: a total of 0.5 gives half the movement.
  rootPosition += deltaPosition * weight;
  rootYaw += deltaYawDegrees * weight;
}

glm::quat AnimationPose::Rotation(std::size_t bone, const glm::quat& rest) const {
  glm::vec4 sum = rotationSums[bone];
  const float missing = 1.0f - rotationWeights[bone];
  if (missing > 0.0f) {
    glm::vec4 r(rest.x, rest.y, rest.z, rest.w);
    if (glm::dot(sum, r) < 0.0f) r = -r;
    sum += r * missing;
  }
  const float length = glm::length(sum);
  // Contributions that cancel out leave no direction to normalize.
  if (length < 1e-6f) return rest;
  sum /= length;
  return glm::quat(sum.w, sum.x, sum.y, sum.z);
}

glm::vec3 AnimationPose::Position(std::size_t bone, const glm::vec3& rest) const {
  const float weight = positionWeights[bone];
  // Weights of 1 and 1 average the samples; a weight of 0.25 at 2 with rest 1 gives 0.5 + 0.75 =
  // 1.25.
  if (weight >= 1.0f) return positionSums[bone] / weight;
  return positionSums[bone] + rest * (1.0f - weight);
}

}  // namespace tumble
