#pragma once

#include "content/characters/HumanoidClips.h"

#include <memory>

namespace tumble {

class AnimatorController;

/// The humanoid's animator controller, the contract the game's character driver relies on:
///   floats "Forward" (0 idle, 0.5 walk, 1 run), "Right" (-1 strafe left .. 1 strafe right), "Turn" (-1 turn
///   left .. 1 turn right); bools "OnGround" (default true), "IsStrafing", "DoubleJump" (true for the frame
///   an air jump starts); trigger "Action".
///   States: "Grounded Directional" (default; Turn x Forward), "Grounded Strafe" (Right x Forward),
///   "Airborne" (the jump), "DoubleJump", "Fall", "Land", "Action" (plays "Esc_Slide_All", so an override of
///   that clip name changes the action), and "Victory", "Defeat", "CustomAction", "GetUpFront",
///   "GetUpBack", which the game starts by name (CrossFade or Play); all but the two loops return to
///   "Grounded Directional" when their clip ends.
/// Unknown clips in `clips` are logged by HumanoidClips::Find and their states refused.
std::shared_ptr<AnimatorController> BuildHumanoidController(const HumanoidClips& clips);

/// The clips for the default proportions and the controller over them, built on first use and kept for the
/// whole process (thread-safe first call); animators share them read-only and never free them.
const HumanoidClips& SharedHumanoidClips();
const std::shared_ptr<const AnimatorController>& SharedHumanoidController();

}  // namespace tumble
