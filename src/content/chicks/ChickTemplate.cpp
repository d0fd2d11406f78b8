#include "content/chicks/ChickTemplate.h"

#include "content/chicks/ChickClips.h"
#include "content/chicks/ChickController.h"
#include "content/chicks/ChickSkeleton.h"
#include "content/chicks/ChickVisuals.h"

#include "game/characters/CharacterAnimationThirdPerson.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlIdle.h"

#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "physics/CapsuleCollider.h"
#include "physics/RigidBody.h"

#include <memory>
#include <string>

namespace tumble {

namespace {

constexpr float kCapsuleRadius = 0.18f;  // metres: the body sphere with a little room for the feet
constexpr float kMass = 0.4f;            // kilograms
// The ground probe, scaled to the chick: it reaches 6 cm above and below the feet, and its sphere starts
// clear of the floor. A standing character within half the reach and slower than 0.5 m/s is held without
// gravity, so kChickSpawnHeight lies high enough above that band for a new chick to reach the band faster
// than that (3 cm of fall: 0.77 m/s) and land instead of hanging in the air.
constexpr float kAirborneThreshold = 0.06f;
constexpr float kSpherecastRadius = 0.05f;
static_assert(kSpherecastRadius < kAirborneThreshold);

}  // namespace

Template MakeChickTemplate() {
  const ChickProportions proportions;
  std::shared_ptr<const AnimatorController> controller = SharedChickController();

  Template result;
  result.name = "Chick";
  result.position = {0.0f, kChickSpawnHeight, 0.0f};
  result.build = [proportions, controller](SceneObject& root) {
    Scene& scene = root.GetScene();

    SceneObject& character = scene.CreateObject("Character", &root);
    character.SetLayer(Constants::LayerAnimation);
    character.SetTag(std::string(Constants::TagChick));
    const float height = proportions.Height();
    auto& capsule = character.AddComponent<CapsuleCollider>();
    capsule.SetRadius(kCapsuleRadius);
    capsule.SetHeight(height);
    capsule.SetCenter({0.0f, 0.5f * height, 0.0f});
    capsule.SetMaterial({.friction = 0.0f, .frictionCombine = CombineMode::Minimum});
    auto& body = character.AddComponent<RigidBody>();
    body.SetMass(kMass);
    // A flying ragdoll can throw a chick more than its own width in a step, into the floor or a wall.
    body.SetDetection(CollisionDetection::Continuous);
    body.SetConstraints(Freeze::Rotation);

    SceneObject& model = scene.CreateObject("Model", &character);
    BuildChickSkeleton(model, proportions);
    DressChick(model, proportions);
    // The chick's bones carry its looks alone (its collider is the character's capsule): unseen, only
    // the hop's root motion is needed.
    model.AddComponent<Animator>(controller).SetCullingMode(Animator::CullingMode::CullUpdateTransforms);

    character.AddComponent<UserControlIdle>();
    auto& chick = character.AddComponent<CharacterThirdPerson>();
    chick.groundLayers = kChickGroundLayers;
    chick.airborneThreshold = kAirborneThreshold;
    chick.spherecastRadius = kSpherecastRadius;
    // Knocked into the air (or onto another chick), it drifts no faster than it hops.
    chick.airSpeed = kChickHopSpeed;
    auto& driver = model.AddComponent<CharacterAnimationThirdPerson>();
    driver.characterController = &chick;
    chick.characterAnimation = &driver;
  };
  return result;
}

void RegisterChickTemplate(Resources& resources) {
  resources.Register(std::string(kChickTemplatePath), MakeChickTemplate());
}

}  // namespace tumble
