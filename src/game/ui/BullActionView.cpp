/*
 * Turns the meals of one bull at a time into pop-up effects. StartBullActionEffect finds the eater
 * on the manager's bull and subscribes to it; each meal then runs OnBullAte, which picks one
 * template or none. The fields bull and meals are set and reset together, so a later stop can tell
 * whose meals are being heard.
 */
#include "game/ui/BullActionView.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/match/EatPlayers.h"
#include "game/match/Eatable.h"
#include "game/match/LevelManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace tumble {

namespace {

bool DrivenByTouch(const CharacterThirdPerson* character) {
  return character != nullptr && dynamic_cast<const VirtualJoystickController*>(character->userControl()) != nullptr;
}

}  // namespace

void BullActionView::StartBullActionEffect(LevelManager& levelManager) {
  // Done before the checks, so a manager without a usable bull leaves this view listening to
  // nothing.
  Unsubscribe();
  CharacterThirdPerson* target = levelManager.Bull.Get();
  EatPlayers* eater = target != nullptr ? target->GetComponent<EatPlayers>() : nullptr;
  if (eater == nullptr) {
    Log::Warning("Bull action view '{}': the match manager '{}' has no bull with an eater; no meal effects",
                 Object().Name(), levelManager.Object().Name());
    return;
  }
  if (bullHitPlayerEffectPrefab == nullptr || playerHitByBullEffectPrefab == nullptr) {
    Log::Warning("Bull action view '{}' lacks an effect template; those meals show nothing", Object().Name());
  }
  bull = target;
  meals.Set<&BullActionView::OnBullAte>(*eater, &EaterBase::EatSomething, *this);
}

void BullActionView::StopBullActionEffect(LevelManager& levelManager) {
  if (bull && bull == levelManager.Bull) Unsubscribe();
}

void BullActionView::Unsubscribe() {
  meals.Reset();
  bull.Reset();
}

void BullActionView::OnBullAte(SceneObject& /*eater*/, Eatable& eaten) {
  const Template* effect = nullptr;
  // The bull is asked first, so its effect wins when touch drives both; when touch drives neither,
  // no effect is built.
  if (DrivenByTouch(bull.Get())) {
    effect = bullHitPlayerEffectPrefab;
  } else if (DrivenByTouch(eaten.GetComponent<CharacterThirdPerson>())) {
    effect = playerHitByBullEffectPrefab;
  }
  if (effect != nullptr) GetScene().Instantiate(*effect, &Object());
}

}  // namespace tumble
