#include "game/match/LevelManagerBullsMode.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"

#include "engine/SceneObject.h"

namespace tumble {

void LevelManagerBullsMode::OnFrameTick() {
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
