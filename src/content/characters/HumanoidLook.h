#pragma once

#include "content/characters/HumanoidProportions.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tumble {

/// Something a humanoid wears, built from primitives on its head (hats, the headband, glasses) or on its
/// chest (the backpack), so that it falls with the ragdoll.
enum class HumanoidAccessory : std::uint8_t {
  None,
  Cap,       ///< a round cap with a brim to the front
  TopHat,    ///< a tall hat with a brim and a red band
  Crown,     ///< a band with points and a gem in front
  Headband,  ///< a band round the forehead, knotted at the back
  Glasses,   ///< dark round lenses over the eyes
  Backpack,  ///< a pack on the back with straps over the chest
};

/// What sets one humanoid apart from another: its build, its colour and its size.
struct HumanoidLook {
  HumanoidProportions proportions;  ///< at scale 1
  glm::vec3 colour{0.9f, 0.55f, 0.2f};  ///< linear RGB, 0..1; read by the renderer only
  float scale = 1.0f;  ///< every length times this (the bull is large, the chicks small); positive
  bool horns = false;  ///< two horns on the head (the bull)
  HumanoidAccessory accessory = HumanoidAccessory::None;
  glm::vec3 accessoryColour{0.9f, 0.2f, 0.2f};  ///< the accessory's main colour, linear RGB 0..1
};

}  // namespace tumble
