#pragma once

#include "engine/Component.h"
#include "engine/Subscription.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

/// On a character template: shows the stun effect over the character each time its puppet loses balance.
/// The template binds `ShowsEffect` to the puppet behaviour's lose-balance notification with `Listen`.
class ShowsStunEffectOnLostBalance : public Component {
public:
  /// Asks the scene's effects manager for the stun effect 1.5 m above this component's position, as a
  /// child of its object, for 2 s; nothing without an effects manager.
  void ShowsEffect();
  /// Calls `ShowsEffect` whenever `behaviour` loses balance, for as long as this component lives.
  void Listen(PuppetBehaviour& behaviour);

private:
  Subscription<PuppetBehaviour> lostBalance;
};

}  // namespace tumble
