#pragma once

#include "content/characters/HumanoidLook.h"

#include "game/match/Constants.h"

#include "engine/Template.h"

#include <cstdint>
#include <string_view>

namespace tumble {

class Resources;

/// Where RegisterHumanoidTemplate puts the default humanoid in the resource store.
inline constexpr std::string_view kHumanoidTemplatePath = "Characters/Humanoid";

/// What a humanoid stands on: every layer but the characters' own capsules and muscles.
inline constexpr std::uint32_t kHumanoidGroundLayers =
    ~((1u << Constants::LayerAnimation) | (1u << Constants::LayerRagdoll));

/// A humanoid character as a template whose root is the rig root, carrying the HumanoidRig (a CharacterRig)
/// through which everything else reaches the parts. The layout, child by child (only this template and the
/// rig know it):
///   [0] "Behaviour" / [0] "PuppetBehaviour": the PuppetBehaviour, balancing the puppet;
///   [1] "Puppet": the Puppet; its muscles (HumanoidMuscles) become its children when the rig is created,
///       the root muscle (the pelvis, with its rigid body) as child 0;
///   [2] "Character": a capsule RigidBody (CapsuleCollider as tall and wide as the character, rotation
///       frozen, frictionless), the character (CharacterPuppet, standing on kHumanoidGroundLayers), its
///       default control source UserControlIdle and its ActionBase; below it "Model", the skeleton of
///       BuildHumanoidSkeleton scaled by the look, with an Animator playing the humanoid controller and the
///       CharacterAnimationThirdPerson that drives it from the character.
/// The capsule is on Constants::LayerAnimation, the muscles on Constants::LayerRagdoll; scenes keep those
/// two layers apart (SetUpCharacterLayers), so other characters' limbs meet limbs, not capsules.
/// The root's origin is on the floor between the feet, facing +z. Activating or deactivating it shows or
/// hides the whole character, bodies included. The capsule never touches its own muscles; which props meet
/// the capsule as well as the muscles (a prop must reach the muscles to knock the puppet over) is each
/// scene's choice of layers. Proportions other than the defaults get clips and a
/// controller of their own, made here once and kept by the template; the defaults share the process-wide
/// controller.
Template MakeHumanoidTemplate(const HumanoidLook& look);

/// Registers the default look under kHumanoidTemplatePath.
void RegisterHumanoidTemplate(Resources& resources);

}  // namespace tumble
