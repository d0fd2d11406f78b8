#pragma once

namespace tumble {

class Button;
class LevelManagerSoccerMode;
class Scene;
class SoccerHud;
class SoccerResultPanel;
class SoccerScoreBoard;
class SoccerStartPage;
class VirtualJoystickController;

/// The parts of the soccer interface that the scene's other components (and the autoplay bot) refer to.
struct SoccerInterfaceParts {
  SoccerStartPage& startPage;
  SoccerScoreBoard& score;
  SoccerResultPanel& result;
  SoccerHud& hud;
};

/// The soccer match's interface on one canvas, in the chick match's kit and palette: the start page with its
/// PLAY button, the countdown (3, 2, 1 with the finger's hint), the clock between the two teams' scores,
/// the joystick picture, and the result panel with PLAY AGAIN; the SoccerHud switches them with the match.
SoccerInterfaceParts BuildSoccerInterface(Scene& scene, LevelManagerSoccerMode& manager,
                                          VirtualJoystickController& joystick);

}  // namespace tumble
