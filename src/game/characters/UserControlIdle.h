#pragma once

#include "game/characters/UserControlThirdPerson.h"

namespace tumble {

/// The control source a character template carries and a detached character falls back to: it stands
/// still and never starts an action, leaving crouch, jump and the look point as they were.
class UserControlIdle : public UserControlThirdPerson {
protected:
  void OnFrameTick() override;
};

}  // namespace tumble
