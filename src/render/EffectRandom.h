#pragma once

#include "engine/Random.h"

namespace tumble {

/// The random source of everything drawn only (particles, overlay confetti). It is not the engine's seeded
/// one: a headless run draws no effects, so effects drawing from the game's source would make a window's
/// match differ from a headless one of the same seed. Fixed-seeded, shared by the process's effects, main
/// thread only.
Random& EffectRandom();

}  // namespace tumble
