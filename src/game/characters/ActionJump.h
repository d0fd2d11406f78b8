#pragma once

#include "game/characters/ActionBase.h"

namespace tumble {

/// The jump action: a timed action that templates pick by type, with their own clip, length and speed.
class ActionJump : public ActionBase {};

}  // namespace tumble
