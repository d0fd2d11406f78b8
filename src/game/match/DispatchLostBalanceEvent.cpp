#include "game/match/DispatchLostBalanceEvent.h"

#include "game/characters/CharacterThirdPerson.h"

namespace tumble {

void DispatchLostBalanceEvent::DispatchEvent() {
  if (CharacterThirdPerson* character = characterThirdPerson.Get()) LostBalance.Raise(*character);
}

}  // namespace tumble
