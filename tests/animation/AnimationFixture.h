#pragma once

#include "animation/AnimationClip.h"
#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "animation/AnimatorController.h"

#include "engine/Engine.h"
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace tumble::test {

/// Degrees between two rotations, precise near zero (acos of a dot product is not).
inline float DegreesBetween(const glm::quat& a, const glm::quat& b) {
  const glm::quat d = glm::inverse(a) * b;
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

/// A clip that holds "Hips" turned `yawDegrees` about up.
inline std::shared_ptr<AnimationClip> HoldClip(const char* name, float yawDegrees, float length = 1.0f,
                                               bool looping = true) {
  auto clip = std::make_shared<AnimationClip>(name, length, looping);
  clip->RotationKey("Hips", 0.0f, 0.0f, yawDegrees, 0.0f).RotationKey("Hips", length, 0.0f, yawDegrees, 0.0f);
  return clip;
}

/// Degrees between `rotation` and a turn of `yawDegrees` about up.
inline float YawError(const glm::quat& rotation, float yawDegrees) {
  return DegreesBetween(rotation, Euler(0.0f, yawDegrees, 0.0f));
}

/// An engine with an animation system at 1/60 s frames, and a small rig: Puppet/Hips/Spine/Head.
class AnimationFixture : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  Scene& GetScene() { return engine.GetScene(); }

  SceneObject& MakeRig(const char* name = "Puppet") {
    SceneObject& model = GetScene().CreateObject(name);
    SceneObject& hips = GetScene().CreateObject("Hips", &model);
    SceneObject& spine = GetScene().CreateObject("Spine", &hips);
    GetScene().CreateObject("Head", &spine);
    return model;
  }

  Engine engine;
  AnimationSystem animation{engine};
};

}  // namespace tumble::test
