#pragma once

#include "content/characters/HumanoidProportions.h"

#include <glm/vec3.hpp>

namespace tumble {

/// What sets one humanoid apart from another: its build, its colour and its size.
struct HumanoidLook {
  HumanoidProportions proportions;  ///< at scale 1
  glm::vec3 colour{0.9f, 0.55f, 0.2f};  ///< linear RGB, 0..1; read by the renderer only
  float scale = 1.0f;  ///< every length times this (the bull is large, the chicks small); positive
  bool horns = false;  ///< two horns on the head (the bull)
};

}  // namespace tumble
