#pragma once

#include "game/match/GameState.h"
#include "game/match/LevelManager.h"

#include "engine/Component.h"
#include "engine/InstanceSlot.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

namespace tumble {

class CountDownDisplay;
class LevelManagerSoccerMode;
class POITracker;
class SoccerVFXView;
class SummaryView;
class UIHomeView;

/// The soccer match's interface manager: on every match state it shows and hides the countdown, the clock,
/// the goal feedback and the summary, and starts and stops the goal feedback. Reaching a scene with one
/// marks the tutorial as done. Every reference is meant to be set: a missing view is reported at the first
/// activation and the match goes on with the others; without the match manager it follows nothing.
class UIManagerSoccerMode : public Component {
public:
  /// The scene's soccer match manager; the selection pages reach it through Instance.
  Ref<LevelManagerSoccerMode> levelManager;
  /// The countdown before play.
  Ref<CountDownDisplay> InitialCountDownDisplay;
  /// The match clock during play.
  Ref<CountDownDisplay> GameCountDownDisplay;
  /// Kept for the scene; the manager itself does not use it.
  Ref<POITracker> POIsTrackingView;
  /// The goal feedback panel, shown and tracking during play.
  Ref<SoccerVFXView> VFXView;
  /// The end-of-match outcome.
  Ref<SummaryView> Summary;
  /// Kept for the scene; the manager itself does not use it.
  Ref<UIHomeView> HomeView;

  /// The newest soccer interface manager, or nullptr; never creates one.
  static UIManagerSoccerMode* Instance() { return instance.Get(); }

protected:
  /// Registers itself as Instance and hides the two countdowns, the summary and the goal feedback.
  void OnCreation() override;
  /// Starts listening to the match's state changes, then records the tutorial as done if it was not.
  void OnFirstActivation() override;

private:
  void LevelManager_GameStateChanged(GameState state);

  static inline InstanceSlot<UIManagerSoccerMode> instance;
  Subscription<LevelManager, GameState> stateChanges;
};

}  // namespace tumble
