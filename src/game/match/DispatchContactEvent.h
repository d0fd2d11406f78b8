#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "physics/Contact.h"

namespace tumble {

/// Speaks for the body on its object: raises every solid contact that begins on it.
class DispatchContactEvent : public Component, public ContactListener {
public:
  /// Raised after the physics step in which a contact began; the contact is valid during the call only.
  Event<const Contact&> ContactBegan;

  void OnContactBegin(const Contact& contact) override { ContactBegan.Raise(contact); }
};

}  // namespace tumble
