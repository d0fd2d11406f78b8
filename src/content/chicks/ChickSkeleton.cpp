#include "content/chicks/ChickSkeleton.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <cmath>

namespace tumble {

namespace {

// Height of the beak's base on the face, as a share of the head radius below the head's centre.
constexpr float kBeakDrop = 0.2f;

SceneObject& AddBone(SceneObject& parent, const char* name, const glm::vec3& joint) {
  SceneObject& bone = parent.GetScene().CreateObject(name, &parent);
  bone.SetLocalPosition(joint);
  return bone;
}

}  // namespace

SceneObject& BuildChickSkeleton(SceneObject& model, const ChickProportions& p) {
  SceneObject& body = AddBone(model, "Body", {0.0f, p.BodyHeight(), 0.0f});
  SceneObject& head = AddBone(body, "Head", {0.0f, p.headRise, p.headForward});
  // On the head sphere's surface, a little below its equator.
  const float beakY = -kBeakDrop * p.headRadius;
  AddBone(head, "Beak", {0.0f, beakY, std::sqrt(p.headRadius * p.headRadius - beakY * beakY)});
  AddBone(model, "Foot.L", {-0.5f * p.footSpacing, 0.0f, 0.0f});
  AddBone(model, "Foot.R", {0.5f * p.footSpacing, 0.0f, 0.0f});
  return body;
}

}  // namespace tumble
