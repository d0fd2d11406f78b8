#include "game/match/EatableOnUnpin.h"

#include "engine/Log.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

bool EatableOnUnpin::CanEat() {
  // Without a puppet behaviour there is nothing lying down to wait for: it eats as a plain eatable.
  const PuppetBehaviour* behaviour = puppetBehaviour.Get();
  return Eatable::CanEat() && (behaviour == nullptr || behaviour->GetState() != PuppetBehaviourState::Unpinned);
}

void EatableOnUnpin::Eat() {
  if (PuppetBehaviour* behaviour = puppetBehaviour.Get()) {
    behaviour->Unpin();
  } else {
    Log::Warning("Eatable '{}' has no puppet behaviour to knock over", Object().Name());
  }
  Eatable::Eat();
}

}  // namespace tumble
