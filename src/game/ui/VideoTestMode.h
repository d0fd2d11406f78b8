#pragma once

#include "game/match/GameState.h"
#include "game/match/LevelManager.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

namespace tumble {

class LevelManagerSoccerMode;
class UIManagerSoccerMode;

/// Turns a soccer match into a demonstration run for recording: 120 s of play with the score read-outs and
/// the clock hidden, and the player's character replaced by the next catalogue character every 20 s
/// (entries 1 on; the last one stays).
class VideoTestMode : public Component {
public:
  /// The demonstration's match length and the time each character plays, seconds.
  static constexpr float kDuration = 120.0f;
  static constexpr float kCharacterSeconds = 20.0f;

  Ref<LevelManagerSoccerMode> levelManager;
  Ref<UIManagerSoccerMode> uiManager;

protected:
  /// Sets the match length and starts following the match's states.
  void OnFirstActivation() override;

private:
  void LevelManager_GameStateChanged(GameState state);
  /// The next frame (after the interface has shown its panels): the read-outs and the clock hidden.
  Routine HideReadOuts();
  Routine RotateCharacters();

  Subscription<LevelManager, GameState> stateChanges;
  RoutineHandle hiding;
  RoutineHandle rotation;
};

}  // namespace tumble
