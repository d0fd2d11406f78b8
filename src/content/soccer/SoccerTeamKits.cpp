/*
 * Recolours the shirts of both teams by walking the manager's two lists, once on first activation
 * and again on each change to the countdown state. A repeated pass sets the same colours again, so
 * characters dressed earlier are not affected by it.
 */
#include "content/soccer/SoccerTeamKits.h"

#include "content/characters/HumanoidRig.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

namespace tumble {

namespace {

void Shirt(const std::vector<Ref<CharacterThirdPerson>>& team, const glm::vec3& colour) {
  for (const Ref<CharacterThirdPerson>& entry : team) {
    const CharacterThirdPerson* character = entry.Get();
    if (character == nullptr) continue;  // the player's slot before the manager fills it
    // A character whose rig is missing or is not a HumanoidRig is passed over: the cast gives null
    // in both cases.
    if (auto* rig = dynamic_cast<HumanoidRig*>(CharacterRig::Of(character->Object()))) rig->SetShirt(colour);
  }
}

}  // namespace

void SoccerTeamKits::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SoccerTeamKits", {{"Manager", Manager}})) return;
  stateChanges.Set<&SoccerTeamKits::OnStateChanged>(*Manager, &LevelManager::GameStateChanged, *this);
  Dress();
}

void SoccerTeamKits::Dress() {
  if (const LevelManagerSoccerMode* manager = Manager.Get()) {
    Shirt(manager->redTeam, RedShirt);
    Shirt(manager->blueTeam, BlueShirt);
  }
}

void SoccerTeamKits::OnStateChanged(GameState state) {
  if (state == GameState::Countdown) Dress();
}

}  // namespace tumble
