#pragma once

#include "content/characters/HumanoidLook.h"

#include "engine/Template.h"

#include <string_view>

namespace tumble {

class Resources;

/// Where RegisterHumanoidTemplate puts the default humanoid in the resource store.
inline constexpr std::string_view kHumanoidTemplatePath = "Characters/Humanoid";

/// A humanoid character as a template whose root is the rig root (see HumanoidRig, which it carries):
///   [0] "Behaviour" / [0] "PuppetBehaviour": the PuppetBehaviour, balancing the puppet;
///   [1] "Puppet": the Puppet; its muscles (HumanoidMuscles) become its children when the rig is created,
///       the root muscle (the pelvis, with its rigid body) as child 0;
///   [2] "Character": a capsule RigidBody (CapsuleCollider as tall and wide as the character, rotation
///       frozen, frictionless: whoever drives it sets its velocity) and below it "Model", the skeleton of
///       BuildHumanoidSkeleton scaled by the look, with an Animator playing the humanoid controller.
/// The root's origin is on the floor between the feet, facing +z. Activating or deactivating it shows or
/// hides the whole character, bodies included. The capsule never touches its own muscles; what else meets
/// the capsule rather than the muscles (props should hit the muscles to knock the puppet over) is the
/// game's choice of layers. Proportions other than the defaults get clips and a
/// controller of their own, made here once and kept by the template; the defaults share the process-wide
/// controller.
Template MakeHumanoidTemplate(const HumanoidLook& look);

/// Registers the default look under kHumanoidTemplatePath.
void RegisterHumanoidTemplate(Resources& resources);

}  // namespace tumble
