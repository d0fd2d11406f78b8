#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

class CharacterThirdPerson;

/// Speaks for one character when its puppet loses balance: the template binds `DispatchEvent` to the
/// puppet behaviour's lose-balance notification with `Listen`.
class DispatchLostBalanceEvent : public Component {
public:
  /// Raised with the character by `DispatchEvent`.
  Event<CharacterThirdPerson&> LostBalance;

  /// Raises `LostBalance` with the character; nothing without subscribers or without a character.
  void DispatchEvent();
  /// The character this component speaks for (set in the template).
  void SetCharacter(CharacterThirdPerson* character);
  /// Calls `DispatchEvent` whenever `behaviour` loses balance, for as long as this component lives.
  void Listen(PuppetBehaviour& behaviour);

private:
  Ref<CharacterThirdPerson> characterThirdPerson;
  Subscription<PuppetBehaviour> lostBalance;
};

}  // namespace tumble
