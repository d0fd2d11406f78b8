#pragma once

#include "content/characters/HumanoidProportions.h"
#include "content/characters/HumanoidVisuals.h"

#include "game/characters/CharacterRig.h"

#include "engine/Subscription.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <glm/vec3.hpp>

#include <optional>

namespace tumble {

/// The rig of a humanoid character, on the rig root of MakeHumanoidTemplate, which hands it the parts.
///
/// On creation it builds the puppet's muscles on the model's bones (then, so the bodies are in the world
/// and can be kept from colliding with each other and with the capsule). While enabled it starts the
/// model's "GetUpFront" / "GetUpBack" state when the behaviour starts a get-up. Whenever the puppet moves
/// the model (a teleport, or the get-up putting it under the ragdoll), even while the rig is hidden, it
/// moves the character there, keeps the model at the character's origin and stops the capsule.
class HumanoidRig : public CharacterRig {
public:
  /// Proportions of the muscles, in world metres (already scaled); set before creation.
  void SetProportions(const HumanoidProportions& value) { proportions = value; }
  /// What the body looks like; set before creation, when the muscles are dressed in meshes.
  void SetDress(const HumanoidDress& value) { dress = value; }
  /// The body's colour, linear RGB 0..1; the scene may repaint a character (a roster in distinct colours).
  const glm::vec3& Colour() const { return dress.colour; }
  void SetColour(const glm::vec3& value);
  /// The team shirt over the body colour (none: the body colour); repaints a character already dressed.
  const std::optional<glm::vec3>& Shirt() const { return dress.shirt; }
  void SetShirt(const std::optional<glm::vec3>& value);

protected:
  void OnCreation() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnGetUpStarted(bool faceUp);
  void OnTeleported();

  HumanoidProportions proportions;
  HumanoidDress dress;
  Subscription<PuppetBehaviour, bool> getUps;  // while enabled
  Subscription<Puppet> teleports;              // for the rig's whole life
};

}  // namespace tumble
