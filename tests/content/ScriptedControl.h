#pragma once

#include "game/characters/UserControlThirdPerson.h"

namespace tumble::test {

/// A control source whose state the test writes; it leaves the state alone each frame.
class ScriptedControl : public UserControlThirdPerson {
protected:
  void OnFrameTick() override {}
};

}  // namespace tumble::test
