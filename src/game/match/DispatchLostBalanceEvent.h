#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace tumble {

class CharacterThirdPerson;

/// Speaks for one character when its puppet loses balance: the template binds `DispatchEvent` to the
/// puppet behaviour's lose-balance notification.
class DispatchLostBalanceEvent : public Component {
public:
  /// Raised with the character by `DispatchEvent`.
  Event<CharacterThirdPerson&> LostBalance;

  /// Raises `LostBalance` with the character; nothing without subscribers or without a character.
  void DispatchEvent();
  /// The character this component speaks for (set in the template).
  void SetCharacter(CharacterThirdPerson* character) { characterThirdPerson = character; }

private:
  Ref<CharacterThirdPerson> characterThirdPerson;
};

}  // namespace tumble
