#pragma once

#include "content/characters/HumanoidProportions.h"

#include "puppet/MuscleDescription.h"

#include <vector>

namespace tumble {

class SceneObject;

/// The humanoid's eleven muscles for `proportions` (in world metres: scale them first for a larger or
/// smaller character), root (the pelvis) first and each parent before its children, in the order of
/// humanoid_bones::kAll and named after the bones' last path part ("Pelvis", "Spine", "UpperArm.L", ...).
/// The pelvis and chest are boxes, the head a sphere, the limbs capsules along their bones, feet on the
/// floor. Masses sum to 67 kg at the default height and grow with its cube; strengths with its fifth
/// power (mass times length squared). Targets are left null: see BindHumanoidMuscles.
std::vector<MuscleDescription> HumanoidMuscles(const HumanoidProportions& proportions);

/// Points each muscle of HumanoidMuscles at its bone below `model` (made by BuildHumanoidSkeleton). Returns
/// whether every bone was found; a missing one is logged and its target left null (the puppet refuses it).
bool BindHumanoidMuscles(std::vector<MuscleDescription>& muscles, const SceneObject& model);

}  // namespace tumble
