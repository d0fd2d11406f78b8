/*
 * Builds the recipe for a complete humanoid: a puppet with its behaviour, a capsule character with
 * an animated model below it, and a rig on the root that joins them. Checking the look and
 * choosing the controller happen once per template, while the build function runs on a given root
 * and creates the objects. Physics parts use scaled measures, whereas the skeleton keeps unscaled
 * ones and is enlarged by the model's scale.
 */
#include "content/characters/HumanoidTemplate.h"

#include "content/characters/HumanoidController.h"
#include "content/characters/HumanoidMuscles.h"
#include "content/characters/HumanoidRig.h"
#include "content/characters/HumanoidSkeleton.h"

#include "game/characters/ActionBase.h"
#include "game/characters/CharacterAnimationThirdPerson.h"
#include "game/characters/CharacterPuppet.h"
#include "game/characters/UserControlIdle.h"
#include "game/match/Constants.h"

#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "physics/CapsuleCollider.h"
#include "physics/RigidBody.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <cmath>
#include <memory>
#include <string>

namespace tumble {

Template MakeHumanoidTemplate(const HumanoidLook& look) {
  HumanoidLook checked = look;
  // The finite test also catches NaN, which would pass the comparison with zero.
  if (!std::isfinite(checked.scale) || checked.scale <= 0.0f) {
    Log::Error("Humanoid: refused scale {}; using 1", checked.scale);
    checked.scale = 1.0f;
  }
  // Scale plays no part in this choice: clips are made in the model's unscaled units, so a large
  // character of default build still shares the common controller. Other proportions get clips of
  // their own, shared by everything built from this template.
  std::shared_ptr<const AnimatorController> controller =
      checked.proportions == HumanoidProportions{}
          ? SharedHumanoidController()
          : BuildHumanoidController(BuildHumanoidClips(checked.proportions));

  Template result;
  result.name = "Humanoid";
  // Captured by value, so the recipe does not depend on the caller's look staying alive.
  result.build = [checked, controller](SceneObject& root) {
    Scene& scene = root.GetScene();
    const HumanoidProportions sized = checked.proportions.Scaled(checked.scale);

    SceneObject& behaviourHolder = scene.CreateObject("Behaviour", &root);
    auto& behaviour = scene.CreateObject("PuppetBehaviour", &behaviourHolder).AddComponent<PuppetBehaviour>();
    SceneObject& puppetObject = scene.CreateObject("Puppet", &root);
    puppetObject.SetLayer(Constants::LayerRagdoll);  // the muscles take the puppet's layer
    behaviour.SetPuppet(&puppetObject.AddComponent<Puppet>());

    SceneObject& character = scene.CreateObject("Character", &root);
    character.SetLayer(Constants::LayerAnimation);
    // The wider of arm span and torso depth, halved: by default max(0.49, 0.22) / 2 = 0.245.
    const float radius = 0.5f * std::fmax(sized.shoulderWidth + sized.armWidth, sized.torsoDepth);
    const float height = sized.Height();
    auto& capsule = character.AddComponent<CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    // Half the height up, so the capsule stands on the character's origin, the floor point between
    // the feet.
    capsule.SetCenter({0.0f, 0.5f * height, 0.0f});
    capsule.SetMaterial({.friction = 0.0f, .frictionCombine = CombineMode::Minimum});
    // The capsule weighs what the muscles do, so characters push each other as their ragdolls would.
    auto& body = character.AddComponent<RigidBody>();
    float muscleMass = 0.0f;
    // This muscle list serves only for its masses: 67 kg by default, and eight times that, 536 kg,
    // at scale 2.
    for (const MuscleDescription& muscle : HumanoidMuscles(sized)) muscleMass += muscle.mass;
    body.SetMass(muscleMass);
    body.SetConstraints(Freeze::Rotation);

    SceneObject& model = scene.CreateObject("Model", &character);
    model.SetLocalScale(glm::vec3(checked.scale));
    // Unscaled on purpose, as the model's scale already applies. At scale 2, sized measures would
    // make the 0.25 upper leg 1.0 long instead of 0.5.
    BuildHumanoidSkeleton(model, checked.proportions);
    auto& animator = model.AddComponent<Animator>(controller);

    character.AddComponent<UserControlIdle>();
    auto& controller3p = character.AddComponent<CharacterPuppet>();
    controller3p.groundLayers = kHumanoidGroundLayers;
    auto& driver = model.AddComponent<CharacterAnimationThirdPerson>();
    driver.characterController = &controller3p;
    controller3p.characterAnimation = &driver;
    auto& action = character.AddComponent<ActionBase>();
    action.Character = &controller3p;
    action.Puppet = &behaviour;
    action.SetAnimator(&animator);

    // Last, so that on creation the bodies above are already in the world.
    auto& rig = root.AddComponent<HumanoidRig>();
    // The rig's OnCreation reads the parts, proportions and dress, so all three are set before it
    // runs. Target() hands over the puppet given to the behaviour above.
    rig.SetParts({.behaviour = &behaviour, .puppet = behaviour.Target(), .character = &controller3p, .animator = &animator});
    rig.SetProportions(sized);
    rig.SetDress({.colour = checked.colour,
                  .horns = checked.horns,
                  .accessory = checked.accessory,
                  .accessoryColour = checked.accessoryColour});
  };
  return result;
}

// The default look has default proportions, so registering it already builds the shared clips and
// controller if nothing has used them yet.
void RegisterHumanoidTemplate(Resources& resources) {
  resources.Register(std::string(kHumanoidTemplatePath), MakeHumanoidTemplate(HumanoidLook{}));
}

}  // namespace tumble
