#pragma once

namespace tumble {

class LevelManager;
class Scene;
class VirtualJoystickController;

/// The chick match's interface on one canvas: the start page, the heads-up views (countdown, clock,
/// leaderboard, chick gauge, name tags, bull pop-ups, joystick picture), the result page, and the interface
/// manager that switches them with the match.
void BuildGamePlayInterface(Scene& scene, LevelManager& manager, VirtualJoystickController& joystick);

}  // namespace tumble
