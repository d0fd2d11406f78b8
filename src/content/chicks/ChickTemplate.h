#pragma once

#include "game/match/Constants.h"

#include "engine/Template.h"

#include <cstdint>
#include <string_view>

namespace tumble {

class Resources;

/// Where RegisterChickTemplate puts the chick in the resource store.
inline constexpr std::string_view kChickTemplatePath = "Characters/Chick";

/// What a chick stands on: every layer but the characters' capsules and muscles (a chick on another
/// chick's back is in the air).
inline constexpr std::uint32_t kChickGroundLayers =
    ~((1u << Constants::LayerAnimation) | (1u << Constants::LayerRagdoll));

/// Metres the template's root sits above its parent: a chick spawned at floor level drops this far onto it.
inline constexpr float kChickSpawnHeight = 0.06f;

/// A chick as a template, cheap enough for a hundred or more in one arena (no puppet, no ragdoll). Its
/// root is the rig root, with nothing on it, at (0, kChickSpawnHeight, 0) facing +z:
///   [0] "Character", on Constants::LayerAnimation, tagged Constants::TagChick: a ball-like capsule
///       (CapsuleCollider 0.18 m in radius, as tall as the chick, its bottom at the object's origin), a
///       RigidBody of 0.4 kg with its rotation frozen, the default control source UserControlIdle and a
///       CharacterThirdPerson standing on kChickGroundLayers whose ground probe and air speed fit the chick;
///       below it "Model", the skeleton of BuildChickSkeleton with an Animator playing the shared chick
///       controller and the CharacterAnimationThirdPerson that drives it, linked both ways with the
///       character.
/// The match adds its own components (what makes a chick eatable, its AI control source) to "Character".
Template MakeChickTemplate();

/// Registers MakeChickTemplate under kChickTemplatePath.
void RegisterChickTemplate(Resources& resources);

}  // namespace tumble
