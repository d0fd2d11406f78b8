/*
 * Assembles the walking chick, the drifting cart and the ground trigger out of scene objects, and
 * returns the movers so that callers can steer or tune them. A chick is a plain mover with a
 * scaled model under it, animated from its measured speed. A cart is one rigid body with wheel
 * colliders, trails and smoke as children, all wired into its drifting mover. The cart and its
 * ground trigger go together: the wheels have to overlap the trigger for the cart to drive.
 */
#include "content/movers/MoverLooks.h"

#include "content/chicks/ChickController.h"
#include "content/chicks/ChickProportions.h"
#include "content/chicks/ChickSkeleton.h"
#include "content/chicks/ChickVisuals.h"
#include "content/fx/EffectArt.h"
#include "content/movers/HopWhileMoving.h"
#include "game/movers/DriftyMovement.h"
#include "game/movers/StraightMovement.h"

#include "animation/Animator.h"
#include "engine/Scene.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/RenderSystem.h"
#include "render/TrailRenderer.h"

namespace tumble {

namespace {

// Also the height of the cart's origin above the floor, so the wheels, marks and chassis are all
// placed relative to the axles.
constexpr float kWheelRadius = 0.22f;
constexpr glm::vec3 kCartSize{1.1f, 0.45f, 1.7f};
constexpr glm::vec3 kWheelColour{0.10f, 0.10f, 0.12f};
constexpr glm::vec3 kSeatColour{0.95f, 0.93f, 0.88f};
// Trigger colliders the cart's four wheels overlap on the ground: its mover needs four to drive.
constexpr float kGroundTriggerHeight = 0.6f;

// Dark tyre marks behind the rear wheels, a couple of seconds long.
TrailSettings TyreMarks() {
  TrailSettings marks;
  // Enough for a full mark: at 7.5 m/s, 1.6 s covers 12 m, which is 80 points at 0.15 m apart.
  marks.capacity = 96;
  marks.time = 1.6f;
  marks.minVertexDistance = 0.15f;
  marks.startWidth = 0.16f;
  marks.endWidth = 0.12f;
  marks.startColour = {0.16f, 0.17f, 0.22f, 0.55f};
  marks.endColour = {0.16f, 0.17f, 0.22f, 0.0f};
  return marks;
}

// Soft grey puffs kicked up behind the cart while it drives.
ParticleSettings WheelSmoke(RenderSystem* render) {
  ParticleSettings smoke;
  // At 18 a second and at most 1 s of life, about 18 puffs are alive at once, well within the
  // capacity.
  smoke.capacity = 48;
  smoke.rateOverTime = 18.0f;
  // Silent until started: the system is handed to the cart's mover, and a parked cart shouldn't
  // smoke.
  smoke.playOnEnable = false;
  smoke.shape = EmitterShape::Sphere;
  smoke.radius = 0.2f;
  smoke.startSpeed = {0.2f, 0.6f};
  smoke.startSize = {0.35f, 0.55f};
  smoke.startLifetime = {0.6f, 1.0f};
  smoke.startRotation = {0.0f, 360.0f};
  smoke.angularSpeed = {-40.0f, 40.0f};
  smoke.startColourA = {0.86f, 0.86f, 0.88f, 0.55f};
  smoke.startColourB = {0.70f, 0.71f, 0.74f, 0.55f};
  // Upward, so the puffs rise while the drag slows them.
  smoke.gravity = {0.0f, 0.6f, 0.0f};
  smoke.drag = 2.0f;
  smoke.sizeOverLife = {{0.0f, 0.7f}, {1.0f, 1.8f}};
  smoke.colourOverLife = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
  smoke.texture = EffectPicture(render, kFxPuff);
  return smoke;
}

}  // namespace

StraightMovement& BuildWalkingChick(Scene& scene, SceneObject* parent, const glm::vec3& position, float scale,
                                    float speed) {
  SceneObject& chick = scene.CreateObject("WalkingChick", parent);
  chick.SetPosition(position);
  SceneObject& model = scene.CreateObject("Model", &chick);
  // Only the model is scaled. The mover and the hop sit on the unscaled parent, so speeds stay in
  // metres per second whatever the chick's size.
  model.SetLocalScale(glm::vec3(scale));
  // The same proportions go to the skeleton and to its dressing, so that the body parts fit the
  // bones.
  const ChickProportions proportions;
  BuildChickSkeleton(model, proportions);
  DressChick(model, proportions);
  auto& animator = model.AddComponent<Animator>(SharedChickController());
  auto& mover = chick.AddComponent<StraightMovement>();
  mover.initialSpeed = speed;
  auto& hop = chick.AddComponent<HopWhileMoving>();
  // The hop reads the parent's position and drives this animator, so it needs no link to the
  // mover.
  hop.animator = &animator;
  return mover;
}

DriftyMovement& BuildDriftingCart(Scene& scene, SceneObject* parent, const glm::vec3& position,
                                  const glm::vec3& colour, float acceleration, float topSpeed) {
  SceneObject& cart = scene.CreateObject("DriftingCart", parent);
  // Raised by a wheel radius: wheels centred at local height 0 then just touch the floor at
  // `position`.
  cart.SetPosition(position + glm::vec3(0.0f, kWheelRadius, 0.0f));
  auto& body = cart.AddComponent<RigidBody>();
  body.SetMass(40.0f);
  body.SetConstraints(Freeze::Rotation);
  // The chassis spans 0.05 to 0.5 m above the axles, and the seat below spans 0.5 to 0.8 m, so it
  // rests on top without a gap.
  cart.AddComponent<MeshRenderer>(Shape::Box(kCartSize), colour)
      .SetLocalPosition({0.0f, 0.5f * kCartSize.y + 0.05f, 0.0f});
  cart.AddComponent<MeshRenderer>(Shape::Box({0.8f, 0.3f, 0.5f}), kSeatColour)
      .SetLocalPosition({0.0f, kCartSize.y + 0.2f, -0.3f});
  const float x = 0.5f * kCartSize.x;
  const float z = 0.32f * kCartSize.z;
  for (const glm::vec3 at : {glm::vec3(-x, 0.0f, z), glm::vec3(x, 0.0f, z), glm::vec3(-x, 0.0f, -z), glm::vec3(x, 0.0f, -z)}) {
    SceneObject& wheel = scene.CreateObject("Wheel", &cart);
    wheel.SetLocalPosition(at);
    // The wheels are the cart's only colliders. They carry its weight and are also what the ground
    // trigger detects, so removing one affects both.
    wheel.AddComponent<SphereCollider>().SetRadius(kWheelRadius);
    // A cylinder stands along y: laid on its side it rolls along z.
    wheel.AddComponent<MeshRenderer>(Shape::Cylinder(kWheelRadius, 0.16f), kWheelColour)
        .SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  }
  auto& mover = cart.AddComponent<DriftyMovement>();
  mover.sAcc = acceleration;
  mover.sForwardSpeedCap = topSpeed;
  mover.myRigidbody = &body;
  // Marks from both rear wheels and smoke between them, only while it drives on the ground.
  for (const float side : {-x, x}) {
    SceneObject& mark = scene.CreateObject("TyreMark", &cart);
    // Local height 0.02 - 0.22 = -0.2 puts the mark 2 cm above the floor, clear of its surface.
    mark.SetLocalPosition({side, 0.02f - kWheelRadius, -z});
    mover.TrailRenderers.emplace_back(&mark.AddComponent<TrailRenderer>(TyreMarks()));
  }
  SceneObject& exhaust = scene.CreateObject("Smoke", &cart);
  exhaust.SetLocalPosition({0.0f, 0.1f, -0.5f * kCartSize.z});
  mover.Smokes.emplace_back(&exhaust.AddComponent<ParticleSystem>(WheelSmoke(RenderSystem::Of(scene.GetEngine()))));
  return mover;
}

void BuildCartGround(Scene& scene, SceneObject* parent, const glm::vec3& centre, float sizeX, float sizeZ) {
  SceneObject& ground = scene.CreateObject("CartGround", parent);
  // The box reaches from 0.1 m below the floor to 0.5 m above it, so wheels standing on the floor,
  // 0 to 0.44 m high, lie wholly inside.
  ground.SetPosition(centre + glm::vec3(0.0f, 0.5f * kGroundTriggerHeight - 0.1f, 0.0f));
  auto& trigger = ground.AddComponent<BoxCollider>();
  trigger.SetSize({sizeX, kGroundTriggerHeight, sizeZ});
  // A trigger only reports overlaps; the floor needs a solid collider of its own to hold the cart
  // up.
  trigger.SetTrigger(true);
}

}  // namespace tumble
