#pragma once

#include "game/characters/ActionBase.h"

namespace tumble {

/// The tackle action: a timed action that templates pick by type, with their own clip, length and speed.
class ActionTackle : public ActionBase {};

}  // namespace tumble
