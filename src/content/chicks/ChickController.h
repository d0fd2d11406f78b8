#pragma once

#include "content/chicks/ChickClips.h"

#include <memory>

namespace tumble {

class AnimatorController;

/// The chick's animator controller. It has every name the game's character driver writes, so the driver
/// never meets an unknown one:
///   floats "Forward" (0 idle .. 1 hop), "Right", "Turn"; bools "OnGround" (default true), "IsStrafing",
///   "DoubleJump"; trigger "Action". "Right", "Turn", "DoubleJump" and "Action" move nothing: a chick only
///   hops forward, and never jumps or acts.
///   States: "Grounded Directional" (default; Idle .. Hop over "Forward"), "Grounded Strafe" (the same
///   blend, entered and left with "IsStrafing"), "Airborne" (Fall), entered from either grounded state when
///   "OnGround" goes false and left for "Grounded Directional" when it is true again.
/// Unknown clips in `clips` are logged by ChickClips::Find and their states refused.
std::shared_ptr<AnimatorController> BuildChickController(const ChickClips& clips);

/// The clips for the default proportions and the controller over them, built on first use and kept for the
/// whole process (thread-safe first call); every chick's animator shares them read-only.
const ChickClips& SharedChickClips();
const std::shared_ptr<const AnimatorController>& SharedChickController();

}  // namespace tumble
