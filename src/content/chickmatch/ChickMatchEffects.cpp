/*
 * Turns what happens in the match into short bursts from the effects manager. Meals arrive as
 * events: the bull's eater is subscribed to once, at first activation, while the chick eaters are
 * subscribed to afresh each time play begins. A new bull owner is found by polling late in the
 * frame. The effects manager is looked up at each use, and without one the effect is skipped.
 */
#include "content/chickmatch/ChickMatchEffects.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/fx/FXManager.h"
#include "game/match/EatChicks.h"
#include "game/match/EatPlayers.h"
#include "game/match/Eatable.h"
#include "game/match/LevelManager.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

namespace tumble {

namespace {

const glm::quat kUpright{1.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kChest{0.0f, 1.0f, 0.0f};      // a burst on a body, not at its feet
constexpr glm::vec3 kChickHeight{0.0f, 0.3f, 0.0f};
constexpr float kBurstSeconds = 2.0f;
constexpr float kPuffSeconds = 1.5f;
// The bull is large: its flash is three times a ball's on a wall.
constexpr float kBullFlashScale = 3.0f;
constexpr glm::vec3 kBullMiddle{0.0f, 1.4f, 0.0f};

}  // namespace

void ChickMatchEffects::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "ChickMatchEffects", {{"Manager", Manager}})) return;
  LevelManager& manager = *Manager;
  states.Set<&ChickMatchEffects::OnGameStateChanged>(manager, &LevelManager::GameStateChanged, *this);
  // The bull must already be set on the manager here, since its eater is not looked for again.
  if (CharacterThirdPerson* bull = manager.Bull.Get()) {
    if (auto* eater = bull->GetComponent<EatPlayers>()) {
      bullMeals.Set<&ChickMatchEffects::OnBullMeal>(*eater, &EaterBase::EatSomething, *this);
    }
  }
}

void ChickMatchEffects::OnGameStateChanged(GameState state) {
  // Dropped on every state change, so a second round cannot leave a character subscribed twice and
  // puffing twice per chick.
  chickMeals.clear();
  if (state != GameState::GamePlay) return;
  // The manager subscribed its own handlers as GamePlay began: a meal is counted before it shows.
  for (const auto& [character, control] : Manager->AllCharactersAndControllers()) {
    CharacterThirdPerson* who = character.Get();
    auto* eater = who != nullptr ? who->GetComponent<EatChicks>() : nullptr;
    if (eater != nullptr) chickMeals.emplace_back().Set<&ChickMatchEffects::OnChickMeal>(*eater, &EaterBase::EatSomething, *this);
  }
}

void ChickMatchEffects::OnBullMeal(SceneObject& /*who*/, Eatable& eaten) {
  if (FXManager* effects = FXManager::Instance()) {
    effects->ShowsFireworks(eaten.Object().Position() + kChest, kUpright, kBurstSeconds);
  }
}

void ChickMatchEffects::OnChickMeal(SceneObject& /*who*/, Eatable& eaten) {
  if (FXManager* effects = FXManager::Instance()) {
    effects->ShowsDustPuff(eaten.Object().Position() + kChickHeight, kUpright, kPuffSeconds);
  }
}

void ChickMatchEffects::OnLateTick() {
  LevelManager* manager = Manager.Get();
  if (manager == nullptr) return;
  CharacterThirdPerson* owner = manager->CurrentBullOwner();
  if (owner == lastBullOwner.Get()) return;
  // Remembered before the checks below, so losing the owner counts as a change too: A, none, A
  // flashes twice. A change seen while the bull or effects manager is absent is not flashed later.
  lastBullOwner = owner;
  CharacterThirdPerson* bull = manager->Bull.Get();
  FXManager* effects = FXManager::Instance();
  if (owner == nullptr || bull == nullptr || effects == nullptr) return;
  // Placed on the bull's object, not on the character who owns it.
  effects->ShowsWallFlash(bull->Object().Position() + kBullMiddle, kUpright, 0.5f, kBullFlashScale);
}

}  // namespace tumble
