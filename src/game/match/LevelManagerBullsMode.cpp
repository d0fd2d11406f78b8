#include "game/match/LevelManagerBullsMode.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"

#include "engine/SceneObject.h"

namespace tumble {

void LevelManagerBullsMode::OnFirstActivation() {
  if (!CheckReferences("LevelManagerBullsMode", {{"MapCentre", MapCentre}})) return;
  LevelManager::OnFirstActivation();
}

void LevelManagerBullsMode::OnFrameTick() {
  // The references were checked at first activation; the marker may still go with its scene.
  SceneObject* marker = MapCentre.Get();
  const CharacterThirdPerson* bull = Bull.Get();
  const UserControlThirdPerson* player = PlayerController.Get();
  if (marker == nullptr || bull == nullptr) return;
  if (player != nullptr && player->LinkedCharacter() == bull) {
    marker->SetLocalPosition(centreForBull);
  } else {
    marker->SetPosition(bull->Object().Position());
  }
}

}  // namespace tumble
