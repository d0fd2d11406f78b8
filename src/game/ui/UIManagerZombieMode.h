#pragma once

#include "game/match/GameState.h"
#include "game/match/LevelManager.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

namespace tumble {

class CountDownDisplay;
class LevelManagerZombieMode;
class ResultView;
class VirtualJoystickDisplay;

/// The zombie variant's interface manager: the countdown, the clock, the joystick picture and the result
/// panel by match state. It hides nothing on creation, so its panels keep the state the scene gives them
/// until the first change, and at the end it shows the result panel without asking it for a ranking.
class UIManagerZombieMode : public Component {
public:
  Ref<LevelManagerZombieMode> levelManager;
  /// The on-screen joystick picture, shown during play when the human steers with the touch joystick.
  Ref<VirtualJoystickDisplay> JoystickDisplay;
  Ref<CountDownDisplay> InitialCountDownDisplay;
  Ref<CountDownDisplay> GameCountDownDisplay;
  Ref<ResultView> SummaryView;

protected:
  /// Starts listening to the match's state changes.
  void OnFirstActivation() override;

private:
  void LevelManager_GameStateChanged(GameState state);

  Subscription<LevelManager, GameState> stateChanges;
};

}  // namespace tumble
