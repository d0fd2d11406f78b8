#pragma once

#include "content/characters/HumanoidProportions.h"

#include <string_view>

namespace tumble {

class SceneObject;

/// Paths of the humanoid's bones below the model object, as clips and the puppet layer address them.
/// Names are stable: clips, ragdoll set-ups and saved poses depend on them. Left is -x.
namespace humanoid_bones {
inline constexpr std::string_view kPelvis = "Pelvis";  ///< the root bone: hips, carries everything
inline constexpr std::string_view kSpine = "Pelvis/Spine";
inline constexpr std::string_view kHead = "Pelvis/Spine/Head";
inline constexpr std::string_view kUpperArmL = "Pelvis/Spine/UpperArm.L";
inline constexpr std::string_view kLowerArmL = "Pelvis/Spine/UpperArm.L/LowerArm.L";
inline constexpr std::string_view kUpperArmR = "Pelvis/Spine/UpperArm.R";
inline constexpr std::string_view kLowerArmR = "Pelvis/Spine/UpperArm.R/LowerArm.R";
inline constexpr std::string_view kUpperLegL = "Pelvis/UpperLeg.L";
inline constexpr std::string_view kLowerLegL = "Pelvis/UpperLeg.L/LowerLeg.L";
inline constexpr std::string_view kUpperLegR = "Pelvis/UpperLeg.R";
inline constexpr std::string_view kLowerLegR = "Pelvis/UpperLeg.R/LowerLeg.R";
/// Every bone, parents before children.
inline constexpr std::string_view kAll[] = {kPelvis,    kSpine,     kHead,      kUpperArmL, kLowerArmL, kUpperArmR,
                                            kLowerArmR, kUpperLegL, kLowerLegL, kUpperLegR, kLowerLegR};
}  // namespace humanoid_bones

/// Creates the humanoid's eleven bones as child objects of `model`, whose origin is the point on the floor
/// between the feet (facing +z). Each bone's local position is its joint; limbs hang along -y from it, so
/// the rest pose (identity rotations) stands straight with the arms down. Returns the pelvis.
SceneObject& BuildHumanoidSkeleton(SceneObject& model, const HumanoidProportions& proportions);

}  // namespace tumble
