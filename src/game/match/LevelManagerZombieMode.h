#pragma once

#include "game/match/LevelManager.h"

namespace tumble {

/// The zombie variant of the chick match: the same match, under its own name so that its interface
/// manager (which shows fewer panels) can follow it. It adds and replaces nothing.
class LevelManagerZombieMode : public LevelManager {};

}  // namespace tumble
