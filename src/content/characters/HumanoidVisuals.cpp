#include "content/characters/HumanoidVisuals.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "physics/Collider.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <string_view>

namespace tumble {

namespace {

constexpr glm::vec3 kWhite{0.92f, 0.92f, 0.90f};
constexpr glm::vec3 kPupil{0.02f, 0.02f, 0.03f};
constexpr glm::vec3 kHorn{0.86f, 0.80f, 0.62f};

/// The body colour of each part: the torso as given, limbs darker, the head a little lighter (a horned
/// head keeps the body's colour).
glm::vec3 PartColour(std::string_view muscle, const glm::vec3& colour, bool horns) {
  if (muscle == "Head") return horns ? colour : glm::mix(colour, glm::vec3(1.0f), 0.2f);
  if (muscle == "Pelvis" || muscle == "Spine") return colour;
  return colour * 0.72f;
}

Shape DrawnShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
      return Shape::Sphere(shape.radius);
    case ColliderShape::Kind::Capsule:
      return Shape::Capsule(shape.radius, shape.height);
    case ColliderShape::Kind::Box:
      return Shape::Box(2.0f * shape.halfExtents);
  }
  return Shape::Box(glm::vec3(0.1f));
}

/// The rotation that turns a shape drawn along +y onto the collider's axis.
glm::quat AxisRotation(const ColliderShape& shape) {
  if (shape.kind != ColliderShape::Kind::Capsule || shape.axis == 1) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return shape.axis == 0 ? Euler(0.0f, 0.0f, 90.0f) : Euler(90.0f, 0.0f, 0.0f);
}

void AddEyesAndHorns(SceneObject& head, const Collider& skull, const HumanoidDress& dress) {
  const float radius = skull.Shape().radius;
  const glm::vec3 centre = skull.Center();
  for (const float side : {-1.0f, 1.0f}) {
    // Eyes on the front of the head (the character faces +z), a little apart and above the middle.
    const glm::vec3 direction = glm::normalize(glm::vec3(0.38f * side, 0.18f, 1.0f));
    auto& eye = head.AddComponent<MeshRenderer>(Shape::Sphere(0.24f * radius), kWhite);
    eye.SetLocalPosition(centre + direction * (0.86f * radius));
    eye.SetCastShadows(false);
    auto& pupil = head.AddComponent<MeshRenderer>(Shape::Sphere(0.12f * radius), kPupil);
    pupil.SetLocalPosition(centre + direction * (1.03f * radius));
    pupil.SetCastShadows(false);
    if (!dress.horns) continue;
    auto& horn = head.AddComponent<MeshRenderer>(Shape::Cone(0.3f * radius, 1.3f * radius), kHorn);
    const glm::vec3 root = centre + glm::normalize(glm::vec3(0.75f * side, 0.6f, 0.1f)) * (0.85f * radius);
    horn.SetLocalPose(root, Euler(0.0f, 0.0f, -40.0f * side));
  }
}

}  // namespace

void DressHumanoid(Puppet& puppet, const HumanoidDress& dress) {
  for (Muscle* muscle : puppet.Muscles()) {
    SceneObject& part = muscle->Object();
    const Collider* collider = part.GetComponent<Collider>();
    if (collider == nullptr) continue;
    const ColliderShape shape = collider->Shape();
    auto& body = part.AddComponent<MeshRenderer>(DrawnShape(shape), PartColour(part.Name(), dress.colour, dress.horns));
    body.SetLocalPose(collider->Center(), AxisRotation(shape));
    if (part.Name() == "Head" && shape.kind == ColliderShape::Kind::Sphere) AddEyesAndHorns(part, *collider, dress);
  }
}

void RepaintHumanoid(Puppet& puppet, const HumanoidDress& dress) {
  for (Muscle* muscle : puppet.Muscles()) {
    if (auto* body = muscle->Object().GetComponent<MeshRenderer>()) {
      body->SetColour(PartColour(muscle->Object().Name(), dress.colour, dress.horns));
    }
  }
}

}  // namespace tumble
