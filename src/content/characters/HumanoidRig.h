#pragma once

#include "content/characters/HumanoidProportions.h"
#include "content/characters/HumanoidVisuals.h"

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

namespace tumble {

class Animator;
class Puppet;
class PuppetBehaviour;
class RigidBody;

/// Ties the parts of a humanoid character together, on the rig root of MakeHumanoidTemplate:
/// child 0 "Behaviour" holds the PuppetBehaviour on its child 0, child 1 "Puppet" the Puppet (its muscles
/// are its children, the root muscle first), child 2 "Character" the character's capsule body with the
/// animated "Model" below it.
///
/// On creation it builds the puppet's muscles on the model's bones (then, so the bodies are in the world
/// and can be kept from colliding with each other and with the capsule). While enabled it starts the
/// model's "GetUpFront" / "GetUpBack" state when the behaviour starts a get-up. Whenever the puppet moves
/// the model (a teleport, or the get-up putting it under the ragdoll), even while the rig is hidden, it
/// moves the character there, keeps the model at the character's origin and stops the capsule.
class HumanoidRig : public Component {
public:
  /// Proportions of the muscles, in world metres (already scaled); set before creation.
  void SetProportions(const HumanoidProportions& value) { proportions = value; }
  /// What the body looks like; set before creation, when the muscles are dressed in meshes.
  void SetDress(const HumanoidDress& value) { dress = value; }
  /// The body's colour, linear RGB 0..1; the scene may repaint a character (a roster in distinct colours).
  const glm::vec3& Colour() const { return dress.colour; }
  void SetColour(const glm::vec3& value);

  /// The parts by the rig's layout; nullptr when missing.
  PuppetBehaviour* Behaviour() const;
  Puppet* GetPuppet() const;
  SceneObject* Character() const;
  RigidBody* CharacterBody() const;
  SceneObject* Model() const;
  Animator* ModelAnimator() const;

protected:
  void OnCreation() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  void OnGetUpStarted(bool faceUp);
  void OnTeleported();

  HumanoidProportions proportions;
  HumanoidDress dress;
  Ref<PuppetBehaviour> listenedBehaviour;
  Ref<Puppet> listenedPuppet;
};

}  // namespace tumble
