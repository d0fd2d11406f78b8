#pragma once

#include "physics/Collider.h"

#include <glm/vec3.hpp>

#include <string>

namespace tumble {

class SceneObject;

/// One muscle of a puppet as content describes it. Lengths in metres, angles in degrees, all in the target
/// bone's local space as it is when the puppet is built (the build pose is the joints' zero).
struct MuscleDescription {
  std::string name;                 ///< names the muscle's object; unique within the puppet
  std::string parent;               ///< the muscle it hangs from; empty for the root muscle, which comes first
  SceneObject* target = nullptr;    ///< the bone of the animated model it follows; must outlive the puppet
  ColliderShape shape;              ///< the collider, centred on `center`
  glm::vec3 center{0.0f};           ///< the shape's centre, which is also the body's centre of mass
  float mass = 1.0f;                ///< kilograms, positive
  glm::vec3 jointAxis{1.0f, 0.0f, 0.0f};           ///< the joint's flexion axis (x of its frame)
  glm::vec3 jointSecondaryAxis{0.0f, 1.0f, 0.0f};  ///< along the bone (y of its frame, the twist)
  float flexLow = -90.0f;           ///< degrees about the flexion axis, low at most high
  float flexHigh = 90.0f;
  float twistLimit = 30.0f;         ///< degrees either way about the bone, below 90
  float swingLimit = 30.0f;         ///< degrees either way about the third axis
  bool hinge = false;               ///< knees and elbows: twist and swing locked
  float pinWeight = 1.0f;           ///< share of the puppet's pin weight this muscle gets, 0..1
  float strength = 100.0f;          ///< N·m the joint drive may use at full muscle weight
};

}  // namespace tumble
