#include "content/chickmatch/ChickMatchTemplates.h"

#include "content/characters/HumanoidTemplate.h"
#include "content/chicks/ChickTemplate.h"
#include "content/fx/StreakWhenFast.h"
#include "game/characters/ActionBase.h"
#include "game/characters/CharacterPuppet.h"
#include "game/characters/CharacterRig.h"
#include "game/fx/ShowsStunEffectOnLostBalance.h"
#include "game/match/Constants.h"
#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EatChicks.h"
#include "game/match/EatPlayers.h"
#include "game/match/Eatable.h"
#include "game/match/EatableOnUnpin.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "puppet/PuppetBehaviour.h"

#include <string>
#include <utility>

namespace tumble {

namespace {

constexpr float kPlayerDash = 7.0f;      // m/s per unit of move: a short burst past the run
constexpr float kBullScale = 1.6f;
constexpr glm::vec3 kBullColour{0.45f, 0.06f, 0.05f};
constexpr glm::vec3 kEatZoneSize{0.8f, 1.0f, 0.8f};  // doubled by the eater: 1.6 m around the bull's feet
// A character eats a chick within this reach of its feet: past its own capsule, which pushes chicks away.
constexpr float kChickReach = 0.7f;

// A pale streak behind a character that dashes or is flung; a walk or a run leaves none.
void AddStreak(SceneObject& character) {
  TrailSettings& streak = character.AddComponent<StreakWhenFast>().Streak;
  streak.capacity = 40;
  streak.time = 0.3f;
  streak.minVertexDistance = 0.12f;
  streak.startWidth = 0.7f;
  streak.endWidth = 0.05f;
  streak.startColour = {1.0f, 1.0f, 1.0f, 0.9f};
  streak.endColour = {1.0f, 1.0f, 1.0f, 0.0f};
}

/// `base` with `extra` run after its build on the rig's "Character" object.
template <class Extra>
Template Extended(Template base, std::string name, Extra extra) {
  base.name = std::move(name);
  base.build = [build = std::move(base.build), extra](SceneObject& root) {
    build(root);
    SceneObject& character = root.GetComponent<CharacterRig>()->Character()->Object();
    extra(root, character);
  };
  return base;
}

}  // namespace

Template MakePlayerTemplate() {
  return Extended(MakeHumanoidTemplate(HumanoidLook{}), "Player", [](SceneObject& root, SceneObject& character) {
    const CharacterRig& rig = *root.GetComponent<CharacterRig>();
    PuppetBehaviour& behaviour = *rig.Behaviour();
    character.SetTag(std::string(Constants::TagPlayer));
    character.GetComponent<ActionBase>()->DashSpeed = kPlayerDash;
    SceneObject& zone = character.GetScene().CreateObject("EatZone", &character);
    auto& reach = zone.AddComponent<CapsuleCollider>();
    reach.SetRadius(kChickReach);
    reach.SetHeight(2.0f * kChickReach);
    reach.SetEnabled(false);
    character.AddComponent<EatChicks>().MyCollider = &reach;
    auto& eatable = character.AddComponent<EatableOnUnpin>();
    eatable.AutoDestroy = false;  // an eaten character is respawned, not removed
    eatable.puppetBehaviour = &behaviour;
    auto& relay = character.AddComponent<DispatchLostBalanceEvent>();
    relay.SetCharacter(character.GetComponent<CharacterPuppet>());
    relay.Listen(behaviour);
    character.AddComponent<ShowsStunEffectOnLostBalance>().Listen(behaviour);
    AddStreak(character);
  });
}

Template MakeBullTemplate() {
  HumanoidLook look;
  look.scale = kBullScale;
  look.colour = kBullColour;
  look.horns = true;
  return Extended(MakeHumanoidTemplate(look), "Bull", [](SceneObject& /*root*/, SceneObject& character) {
    character.SetTag(std::string(Constants::TagBull));
    SceneObject& zone = character.GetScene().CreateObject("EatZone", &character);
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize(kEatZoneSize);
    box.SetEnabled(false);
    character.AddComponent<EatPlayers>().MyCollider = &box;
  });
}

Template MakeMatchChickTemplate() {
  Template chick = MakeChickTemplate();
  chick.name = "MatchChick";
  chick.build = [build = std::move(chick.build)](SceneObject& root) {
    build(root);
    root.Child(0)->AddComponent<Eatable>();
  };
  return chick;
}

void RegisterChickMatchTemplates(Resources& resources) {
  resources.Register(std::string(kPlayerTemplatePath), MakePlayerTemplate());
  resources.Register(std::string(kBullTemplatePath), MakeBullTemplate());
  resources.Register(std::string(kMatchChickTemplatePath), MakeMatchChickTemplate());
}

}  // namespace tumble
