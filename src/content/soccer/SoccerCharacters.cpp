/*
 * Defines the six soccer characters as variations on a shared humanoid and turns each into a
 * template. A design starts from the default look and multiplies selected proportions. Its
 * template wraps the humanoid's build function, then adjusts the dash and adds the stun effect and
 * the player tag to what that function built. Registration stores each template under a path made
 * from the design's name, so renaming a design moves its template.
 */
#include "content/soccer/SoccerCharacters.h"

#include "content/characters/HumanoidTemplate.h"
#include "content/soccer/SoccerPlayerTag.h"
#include "game/characters/ActionBase.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/fx/ShowsStunEffectOnLostBalance.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "puppet/PuppetBehaviour.h"

#include <array>
#include <utility>

namespace tumble {

namespace {

constexpr float kDashSpeed = 7.0f;  // m/s per unit of move: a burst past the run that shoots the ball

// Leaves the proportions at their defaults, for the designs to adjust afterwards.
HumanoidLook Look(glm::vec3 colour, HumanoidAccessory accessory, glm::vec3 accessoryColour, float scale = 1.0f) {
  HumanoidLook look;
  look.colour = colour;
  look.accessory = accessory;
  look.accessoryColour = accessoryColour;
  look.scale = scale;
  return look;
}

// Body colours keep clear of the teams' red and blue: the shirts carry those.
std::array<SoccerCharacterDesign, 6> MakeDesigns() {
  SoccerCharacterDesign rookie{"Rookie", Look({0.95f, 0.52f, 0.12f}, HumanoidAccessory::Cap, {1.0f, 0.82f, 0.10f})};

  SoccerCharacterDesign sprinter{"Sprinter",
                                 Look({0.22f, 0.72f, 0.28f}, HumanoidAccessory::Headband, {0.95f, 0.95f, 0.95f})};
  // A reference into the design's own look, so these factors change the sprinter itself. They
  // multiply the defaults, so a change to a default carries through to this build.
  HumanoidProportions& lanky = sprinter.look.proportions;
  lanky.upperLegLength *= 1.25f;
  lanky.lowerLegLength *= 1.25f;
  lanky.spineLength *= 1.1f;
  lanky.torsoWidth *= 0.85f;
  lanky.headRadius *= 0.9f;

  SoccerCharacterDesign bruiser{"Bruiser",
                                Look({0.55f, 0.28f, 0.80f}, HumanoidAccessory::Backpack, {0.95f, 0.55f, 0.15f})};
  // Wider and deeper but on shorter legs: both leg segments shrink to 0.85 of the default while
  // the widths grow by a quarter or more.
  HumanoidProportions& stocky = bruiser.look.proportions;
  stocky.torsoWidth *= 1.35f;
  stocky.torsoDepth *= 1.25f;
  stocky.shoulderWidth *= 1.3f;
  stocky.armWidth *= 1.3f;
  stocky.legWidth *= 1.3f;
  stocky.upperLegLength *= 0.85f;
  stocky.lowerLegLength *= 0.85f;
  stocky.hipWidth *= 1.25f;

  SoccerCharacterDesign gent{"Gent", Look({0.12f, 0.68f, 0.66f}, HumanoidAccessory::TopHat, {0.08f, 0.08f, 0.10f}, 1.08f)};

  SoccerCharacterDesign specs{"Specs", Look({0.95f, 0.45f, 0.66f}, HumanoidAccessory::Glasses, {0.06f, 0.06f, 0.08f}, 0.9f)};
  specs.look.proportions.headRadius *= 1.18f;

  SoccerCharacterDesign royal{"Royal", Look({0.52f, 0.32f, 0.18f}, HumanoidAccessory::Crown, {1.0f, 0.78f, 0.10f})};
  royal.look.proportions.spineLength *= 1.1f;
  royal.look.proportions.torsoDepth *= 1.15f;

  // This order is the catalogue order, and the index becomes the character's id there.
  return {rookie, sprinter, bruiser, gent, specs, royal};
}

}  // namespace

std::span<const SoccerCharacterDesign> SoccerCharacterDesigns() {
  // Built on the first call and kept until the program ends, so the returned span stays valid for
  // callers that hold on to it.
  static const std::array<SoccerCharacterDesign, 6> designs = MakeDesigns();
  return designs;
}

std::string SoccerCharacterPath(std::string_view name) { return std::string(kSoccerCharacterPathRoot) + std::string(name); }

Template MakeSoccerCharacterTemplate(const SoccerCharacterDesign& design) {
  Template result = MakeHumanoidTemplate(design.look);
  result.name = std::string(design.name);
  // The humanoid's build function is moved into the new one before the assignment replaces it, so
  // the wrapper owns the original and can run it for every instance.
  result.build = [build = std::move(result.build)](SceneObject& root) {
    // Must run first: the lines below dereference the rig, its character and the ActionBase
    // without a check, and all of them have to exist by then.
    build(root);
    const CharacterRig& rig = *root.GetComponent<CharacterRig>();
    SceneObject& character = rig.Character()->Object();
    character.GetComponent<ActionBase>()->DashSpeed = kDashSpeed;
    // The effect goes on the character's object, not the root, and listens to this instance's own
    // behaviour.
    character.AddComponent<ShowsStunEffectOnLostBalance>().Listen(*rig.Behaviour());
    // After the rig, whose creation builds the muscles this tags.
    root.AddComponent<SoccerPlayerTag>();
  };
  return result;
}

void RegisterSoccerCharacterTemplates(Resources& resources) {
  for (const SoccerCharacterDesign& design : SoccerCharacterDesigns()) {
    resources.Register(SoccerCharacterPath(design.name), MakeSoccerCharacterTemplate(design));
  }
}

}  // namespace tumble
