#pragma once

namespace tumble {

class LevelManagerSoccerMode;
class Scene;
class SceneObject;
class SoccerModeData;
class SoccerStartPage;
class UIManagerSoccerMode;
class VirtualJoystickController;

/// The parts of the soccer interface that the scene's other components (and the autoplay bot) refer to.
struct SoccerInterfaceParts {
  SoccerStartPage& startPage;
  UIManagerSoccerMode& manager;
};

/// The soccer match's interface on one canvas, in the chick match's kit and palette: the home page (PLAY,
/// the character and ball pages with their badge, and the room for the local players' join row), the
/// character and ball pages with their 3D previews on stages hung in front of `camera`, the countdown
/// (3, 2, 1 with the finger's hint), the clock, the goal feedback with both scores and the joystick
/// picture, and the summary with PLAY AGAIN; UIManagerSoccerMode switches them with the match. The pages
/// have a slot for every entry of `catalogue`.
SoccerInterfaceParts BuildSoccerInterface(Scene& scene, LevelManagerSoccerMode& manager,
                                          VirtualJoystickController& joystick, SceneObject& camera,
                                          const SoccerModeData& catalogue);

}  // namespace tumble
