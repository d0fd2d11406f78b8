#include "content/characters/HumanoidVisuals.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "physics/Collider.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "render/MeshRenderer.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string_view>

namespace tumble {

namespace {

constexpr glm::vec3 kWhite{0.92f, 0.92f, 0.90f};
constexpr glm::vec3 kPupil{0.02f, 0.02f, 0.03f};
constexpr glm::vec3 kHorn{0.86f, 0.80f, 0.62f};
constexpr glm::vec3 kHatBand{0.80f, 0.10f, 0.12f};
constexpr glm::vec3 kGem{0.15f, 0.45f, 0.95f};
constexpr float kShortsShade = 0.62f;  // the shorts under a team shirt

/// The body colour of each part: the torso as given, limbs darker, the head a little lighter (a horned
/// head keeps the body's colour); a shirt covers the chest and upper arms, with shorts on the pelvis.
glm::vec3 PartColour(std::string_view muscle, const HumanoidDress& dress) {
  const glm::vec3& colour = dress.colour;
  if (muscle == "Head") return dress.horns ? colour : glm::mix(colour, glm::vec3(1.0f), 0.2f);
  if (dress.shirt) {
    if (muscle == "Spine" || muscle.starts_with("UpperArm")) return *dress.shirt;
    if (muscle == "Pelvis") return *dress.shirt * kShortsShade;
  }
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

/// A mesh on `part` at `position` (the part's local space: +z is the character's front, +y up).
MeshRenderer& Piece(SceneObject& part, const Shape& shape, const glm::vec3& colour, const glm::vec3& position,
                    const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), bool shadows = true) {
  auto& piece = part.AddComponent<MeshRenderer>(shape, colour);
  piece.SetLocalPose(position, rotation);
  piece.SetCastShadows(shadows);
  return piece;
}

void AddEyesAndHorns(SceneObject& head, const Collider& skull, const HumanoidDress& dress) {
  const float radius = skull.Shape().radius;
  const glm::vec3 centre = skull.Center();
  for (const float side : {-1.0f, 1.0f}) {
    // Eyes on the front of the head (the character faces +z), a little apart and above the middle.
    const glm::vec3 direction = glm::normalize(glm::vec3(0.38f * side, 0.18f, 1.0f));
    Piece(head, Shape::Sphere(0.24f * radius), kWhite, centre + direction * (0.86f * radius), {1.0f, 0.0f, 0.0f, 0.0f}, false);
    Piece(head, Shape::Sphere(0.12f * radius), kPupil, centre + direction * (1.03f * radius), {1.0f, 0.0f, 0.0f, 0.0f}, false);
    if (!dress.horns) continue;
    const glm::vec3 root = centre + glm::normalize(glm::vec3(0.75f * side, 0.6f, 0.1f)) * (0.85f * radius);
    Piece(head, Shape::Cone(0.3f * radius, 1.3f * radius), kHorn, root, Euler(0.0f, 0.0f, -40.0f * side));
  }
}

// Hats sit on the head sphere of radius r about `c`; each is sized by r so it fits any character.
void AddHeadAccessory(SceneObject& head, const Collider& skull, const HumanoidDress& dress) {
  const float r = skull.Shape().radius;
  const glm::vec3 c = skull.Center();
  const glm::vec3& main = dress.accessoryColour;
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  switch (dress.accessory) {
    case HumanoidAccessory::Cap:
      // A dome a little smaller than the head and raised, so only its top shows above the brow.
      Piece(head, Shape::Sphere(0.92f * r), main, c + glm::vec3(0.0f, 0.28f * r, -0.04f * r));
      Piece(head, Shape::Box({1.05f * r, 0.07f * r, 0.75f * r}), main * 0.8f, c + glm::vec3(0.0f, 0.55f * r, 0.92f * r),
            Euler(-8.0f, 0.0f, 0.0f));
      Piece(head, Shape::Sphere(0.12f * r), kWhite, c + glm::vec3(0.0f, 1.2f * r, -0.04f * r), none, false);
      break;
    case HumanoidAccessory::TopHat:
      Piece(head, Shape::Cylinder(1.08f * r, 0.08f * r), main, c + glm::vec3(0.0f, 0.80f * r, 0.0f));
      Piece(head, Shape::Cylinder(0.68f * r, 1.15f * r), main, c + glm::vec3(0.0f, 1.40f * r, 0.0f));
      Piece(head, Shape::Cylinder(0.70f * r, 0.2f * r), kHatBand, c + glm::vec3(0.0f, 0.95f * r, 0.0f), none, false);
      break;
    case HumanoidAccessory::Crown: {
      constexpr int kPoints = 5;
      Piece(head, Shape::Cylinder(0.74f * r, 0.32f * r), main, c + glm::vec3(0.0f, 0.82f * r, 0.0f));
      for (int i = 0; i < kPoints; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kPoints);
        const glm::vec3 at{0.62f * r * std::sin(angle), 1.14f * r, 0.62f * r * std::cos(angle)};
        Piece(head, Shape::Cone(0.17f * r, 0.42f * r), main, c + at, none, false);
      }
      Piece(head, Shape::Sphere(0.11f * r), kGem, c + glm::vec3(0.0f, 0.84f * r, 0.75f * r), none, false);
      break;
    }
    case HumanoidAccessory::Headband:
      // Round the forehead, above the eyes, where the head is about 0.85 r across.
      Piece(head, Shape::Cylinder(0.93f * r, 0.2f * r), main, c + glm::vec3(0.0f, 0.55f * r, 0.0f), none, false);
      for (const float side : {-1.0f, 1.0f}) {
        Piece(head, Shape::Sphere(0.13f * r), main, c + glm::vec3(0.12f * side * r, 0.5f * r, -0.95f * r), none, false);
      }
      break;
    case HumanoidAccessory::Glasses:
      for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 direction = glm::normalize(glm::vec3(0.38f * side, 0.18f, 1.0f));
        Piece(head, Shape::Cylinder(0.27f * r, 0.06f * r), main, c + direction * (1.1f * r),
              Euler(90.0f, 21.0f * side, 0.0f), false);
        // The arm from the lens back to the ear.
        Piece(head, Shape::Box({0.05f * r, 0.05f * r, 0.8f * r}), main, c + glm::vec3(0.72f * side * r, 0.2f * r, 0.45f * r),
              Euler(0.0f, 20.0f * side, 0.0f), false);
      }
      Piece(head, Shape::Box({0.3f * r, 0.06f * r, 0.06f * r}), main, c + glm::vec3(0.0f, 0.24f * r, 1.06f * r), none, false);
      break;
    case HumanoidAccessory::None:
    case HumanoidAccessory::Backpack:
      break;
  }
}

// A pack on the chest box's back (half extents `h` about `c`), with straps down the front.
void AddChestAccessory(SceneObject& chest, const Collider& box, const HumanoidDress& dress) {
  if (dress.accessory != HumanoidAccessory::Backpack) return;
  const glm::vec3 h = box.Shape().halfExtents;
  const glm::vec3 c = box.Center();
  const glm::vec3& main = dress.accessoryColour;
  const glm::vec3 pack{1.6f * h.x, 1.7f * h.y, 1.1f * h.z};
  Piece(chest, Shape::Box(pack), main, c + glm::vec3(0.0f, 0.0f, -(h.z + 0.5f * pack.z)));
  Piece(chest, Shape::Box({pack.x * 1.02f, 0.3f * pack.y, pack.z * 1.08f}), main * 0.75f,
        c + glm::vec3(0.0f, 0.3f * pack.y, -(h.z + 0.5f * pack.z)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false);
  for (const float side : {-1.0f, 1.0f}) {
    Piece(chest, Shape::Box({0.18f * h.x, 2.02f * h.y, 0.1f * h.z}), main * 0.75f,
          c + glm::vec3(0.55f * side * h.x, 0.0f, h.z + 0.04f * h.z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false);
  }
}

}  // namespace

void DressHumanoid(Puppet& puppet, const HumanoidDress& dress) {
  for (Muscle* muscle : puppet.Muscles()) {
    SceneObject& part = muscle->Object();
    const Collider* collider = part.GetComponent<Collider>();
    if (collider == nullptr) continue;
    const ColliderShape shape = collider->Shape();
    auto& body = part.AddComponent<MeshRenderer>(DrawnShape(shape), PartColour(part.Name(), dress));
    body.SetLocalPose(collider->Center(), AxisRotation(shape));
    if (part.Name() == "Head" && shape.kind == ColliderShape::Kind::Sphere) {
      AddEyesAndHorns(part, *collider, dress);
      AddHeadAccessory(part, *collider, dress);
    }
    if (part.Name() == "Spine" && shape.kind == ColliderShape::Kind::Box) AddChestAccessory(part, *collider, dress);
  }
}

void RepaintHumanoid(Puppet& puppet, const HumanoidDress& dress) {
  for (Muscle* muscle : puppet.Muscles()) {
    if (auto* body = muscle->Object().GetComponent<MeshRenderer>()) {
      body->SetColour(PartColour(muscle->Object().Name(), dress));
    }
  }
}

}  // namespace tumble
