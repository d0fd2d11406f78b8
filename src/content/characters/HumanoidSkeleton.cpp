/*
 * Creates the bone hierarchy under a model, turning body measures into joint offsets from each
 * parent. The object names must match the path parts in humanoid_bones, since BindHumanoidMuscles
 * looks the bones up by those paths.
 */
#include "content/characters/HumanoidSkeleton.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace tumble {

namespace {

SceneObject& AddBone(SceneObject& parent, const char* name, const glm::vec3& joint) {
  SceneObject& bone = parent.GetScene().CreateObject(name, &parent);
  bone.SetLocalPosition(joint);
  return bone;
}

}  // namespace

SceneObject& BuildHumanoidSkeleton(SceneObject& model, const HumanoidProportions& p) {
  SceneObject& pelvis = AddBone(model, "Pelvis", {0.0f, p.PelvisHeight(), 0.0f});
  SceneObject& spine = AddBone(pelvis, "Spine", {0.0f, p.waistHeight, 0.0f});
  AddBone(spine, "Head", {0.0f, p.spineLength + p.neckLength, 0.0f});

  // With the defaults the shoulders sit at x = ±0.20 and 0.29 above the waist joint. Each inner
  // AddBone returns the upper arm, which becomes the parent of the lower one.
  const float shoulderX = 0.5f * p.shoulderWidth;
  const float shoulderY = p.spineLength - p.shoulderDrop;
  AddBone(AddBone(spine, "UpperArm.L", {-shoulderX, shoulderY, 0.0f}), "LowerArm.L", {0.0f, -p.upperArmLength, 0.0f});
  AddBone(AddBone(spine, "UpperArm.R", {shoulderX, shoulderY, 0.0f}), "LowerArm.R", {0.0f, -p.upperArmLength, 0.0f});

  const float hipX = 0.5f * p.hipWidth;
  // By default the pelvis is at 0.58, so the hips are at 0.52, the knees at 0.27 and the soles at
  // 0, on the floor.
  AddBone(AddBone(pelvis, "UpperLeg.L", {-hipX, -p.hipDrop, 0.0f}), "LowerLeg.L", {0.0f, -p.upperLegLength, 0.0f});
  AddBone(AddBone(pelvis, "UpperLeg.R", {hipX, -p.hipDrop, 0.0f}), "LowerLeg.R", {0.0f, -p.upperLegLength, 0.0f});
  return pelvis;
}

}  // namespace tumble
