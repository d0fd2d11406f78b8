#pragma once

#include "game/characters/ActionBase.h"

namespace tumble {

/// The punch action: a timed action that templates pick by type, with their own clip, length and speed.
class ActionPunch : public ActionBase {};

}  // namespace tumble
