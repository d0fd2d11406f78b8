#pragma once

#include "content/characters/HumanoidLook.h"

#include <glm/vec3.hpp>

#include <optional>

namespace tumble {

class Puppet;

/// What the humanoid looks like beyond its body colour.
struct HumanoidDress {
  glm::vec3 colour{0.9f, 0.55f, 0.2f};  ///< linear RGB of the torso; limbs a shade darker, the head a little lighter
  bool horns = false;                   ///< two pale horns on the head (the bull)
  HumanoidAccessory accessory = HumanoidAccessory::None;
  glm::vec3 accessoryColour{0.9f, 0.2f, 0.2f};  ///< linear RGB of the accessory's main part
  /// A team shirt: chest and upper arms in this colour and the pelvis as shorts a shade darker, over the
  /// body colour; none shows the body colour there.
  std::optional<glm::vec3> shirt;
};

/// Gives every muscle of a built humanoid puppet a mesh of its own collider's shape, so what is drawn is
/// where the ragdoll is, standing or fallen; the head gets eyes that face the character's way, and the
/// accessory goes on the head or the chest muscle. Each muscle's first MeshRenderer is its body part
/// (RepaintHumanoid recolours those).
void DressHumanoid(Puppet& puppet, const HumanoidDress& dress);

/// Recolours the body parts of a dressed humanoid as `dress` says (its colours and shirt; the accessory
/// stays as it was dressed).
void RepaintHumanoid(Puppet& puppet, const HumanoidDress& dress);

}  // namespace tumble
