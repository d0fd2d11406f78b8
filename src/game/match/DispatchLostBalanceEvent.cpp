/*
 * Passes a puppet's loss of balance on as an event that names the character, so listeners such as
 * LevelManager need no link to the puppet itself.
 */
#include "game/match/DispatchLostBalanceEvent.h"

#include "game/characters/CharacterThirdPerson.h"

namespace tumble {

void DispatchLostBalanceEvent::DispatchEvent() {
  if (CharacterThirdPerson* character = characterThirdPerson.Get()) LostBalance.Raise(*character);
}

void DispatchLostBalanceEvent::SetCharacter(CharacterThirdPerson* character) { characterThirdPerson = character; }

void DispatchLostBalanceEvent::Listen(PuppetBehaviour& behaviour) {
  lostBalance.Set<&DispatchLostBalanceEvent::DispatchEvent>(behaviour, &PuppetBehaviour::LostBalance, *this);
}

}  // namespace tumble
