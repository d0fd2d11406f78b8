#pragma once

#include "game/match/GameState.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

namespace tumble {

class CountDownDisplay;
class LevelManager;
class LevelManagerSoccerMode;
class SoccerResultPanel;
class SoccerScoreBoard;
class VirtualJoystickDisplay;

/// Switches the soccer match's panels with the match: the countdown before play, then the clock, the
/// score and the joystick picture during it, and the result panel at the end. Showing a panel activates
/// its object; hiding it deactivates it. The manager is required; a missing panel is reported and the
/// match goes on without it.
class SoccerHud : public Component {
public:
  Ref<LevelManagerSoccerMode> Manager;
  Ref<VirtualJoystickDisplay> JoystickDisplay;
  Ref<CountDownDisplay> StartCountdown;
  Ref<CountDownDisplay> Clock;
  Ref<SoccerScoreBoard> Score;
  Ref<SoccerResultPanel> Result;

protected:
  /// Hides every panel until the match starts.
  void OnCreation() override;
  /// Starts following the match's states.
  void OnFirstActivation() override;

private:
  void OnStateChanged(GameState state);

  Subscription<LevelManager, GameState> stateChanges;
};

}  // namespace tumble
