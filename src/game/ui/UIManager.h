#pragma once

#include "game/match/GameState.h"
#include "game/match/LevelManager.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

namespace tumble {

class BullActionView;
class CountDownDisplay;
class GuageView;
class POITracker;
class ResultView;
class ScoreView;
class VirtualJoystickDisplay;

/// The chick match's interface manager: on every match state it shows and hides the heads-up panels and
/// tells each view to start or stop following the match. Showing a panel activates its object; hiding it
/// deactivates it, which also stops the routines its components run. Every reference is meant to be set:
/// at the first activation a missing view is reported and the manager follows the match with the others;
/// without the match manager it follows nothing.
class UIManager : public Component {
public:
  Ref<LevelManager> levelManager;
  /// The on-screen joystick picture, shown during play when the human steers with the touch joystick.
  Ref<VirtualJoystickDisplay> JoystickDisplay;
  /// The countdown before play.
  Ref<CountDownDisplay> InitialCountDownDisplay;
  /// The match clock during play.
  Ref<CountDownDisplay> GameCountDownDisplay;
  /// The end-of-match ranking.
  Ref<ResultView> SummaryView;
  /// Name tags over the characters.
  Ref<POITracker> POIsTrackingView;
  /// The live smash ranking.
  Ref<ScoreView> LeaderboardView;
  /// The human player's chick gauge.
  Ref<GuageView> BullGuageView;
  /// The bull meal pop-ups.
  Ref<BullActionView> BullActionEffectView;

protected:
  /// Hides the two countdowns, the joystick picture and the result page.
  void OnCreation() override;
  /// Starts listening to the match's state changes (one raised before this is not seen).
  void OnFirstActivation() override;

private:
  void LevelManager_GameStateChanged(GameState state);

  Subscription<LevelManager, GameState> stateChanges;
};

}  // namespace tumble
