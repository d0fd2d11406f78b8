#pragma once

#include "game/characters/ActionBase.h"

namespace tumble {

/// The dash action: a timed action that templates pick by type, with their own clip, length and speed.
class ActionDash : public ActionBase {};

}  // namespace tumble
