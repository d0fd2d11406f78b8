#pragma once

#include <glm/vec3.hpp>

namespace tumble {

class Puppet;

/// What the humanoid looks like beyond its body colour.
struct HumanoidDress {
  glm::vec3 colour{0.9f, 0.55f, 0.2f};  ///< linear RGB of the torso; limbs a shade darker, the head a little lighter
  bool horns = false;                   ///< two pale horns on the head (the bull)
};

/// Gives every muscle of a built humanoid puppet a mesh of its own collider's shape, so what is drawn is
/// where the ragdoll is, standing or fallen; the head gets eyes that face the character's way. Each
/// muscle's first MeshRenderer is its body part (RepaintHumanoid recolours those).
void DressHumanoid(Puppet& puppet, const HumanoidDress& dress);

/// Recolours the body parts of a dressed humanoid as `dress` says.
void RepaintHumanoid(Puppet& puppet, const HumanoidDress& dress);

}  // namespace tumble
