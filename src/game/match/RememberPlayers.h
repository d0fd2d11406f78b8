#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "physics/Contact.h"

namespace tumble {

class CharacterThirdPerson;

/// Remembers the last character whose puppet touched this object (the soccer ball): a solid contact with a
/// muscle of an object tagged "Player" is credited to the muscle's character: the muscles are walked toward
/// the root muscle (at most five steps), and the root's rig names the character.
class RememberPlayers : public Component, public ContactListener {
public:
  /// The last credited character; none until one touched. Never cleared.
  CharacterThirdPerson* LastTouched() const { return lastTouched.Get(); }
  /// Raised with the character at every credited touch.
  Event<CharacterThirdPerson&> Touched;

  void OnContactBegin(const Contact& contact) override;

private:
  Ref<CharacterThirdPerson> lastTouched;
};

}  // namespace tumble
