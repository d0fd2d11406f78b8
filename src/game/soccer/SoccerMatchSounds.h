#pragma once

#include "game/match/MatchSounds.h"

#include "game/match/DispatchContactEvent.h"
#include "game/match/RememberPlayers.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <cstdint>

namespace tumble {

/// The soccer match's sounds, from its manager's events: on top of every match's (MatchSounds), the
/// whistle at each kick-off, a goal's horn with the crowd's cheer (loud for the player's side, faint for
/// the other), the ball's kick when a character touches it and its knock off a wall, and the knocks and
/// dashes of both teams. Sits beside the manager.
class SoccerMatchSounds : public MatchSounds {
public:
  /// The soccer match's manager. Required.
  Ref<LevelManagerSoccerMode> Manager;
  /// m/s of the ball into a wall (along its normal) heard at full volume; slower knocks are softer.
  static constexpr float kFullBounceSpeed = 12.0f;
  /// m/s below which the ball touching a wall is not heard.
  static constexpr float kQuietBounceSpeed = 1.0f;

protected:
  void OnFirstActivation() override;
  LevelManager* Match() const override { return Manager.Get(); }
  /// Red, the player's side, scored more.
  bool PlayerWon() const override;
  void PlayStateSounds(GameState state) override;

private:
  void ListenToTeams();
  void OnInnerState(LevelManagerSoccerMode::GameplayState state);
  void OnMyGoal(SceneObject& ball, std::int32_t score);
  void OnTheirGoal(SceneObject& ball, std::int32_t score);
  void OnKick(CharacterThirdPerson& kicker);
  void OnBallContact(const Contact& contact);

  Subscription<LevelManagerSoccerMode, LevelManagerSoccerMode::GameplayState> innerStates;
  Subscription<LevelManagerSoccerMode, SceneObject&, std::int32_t> myGoals;
  Subscription<LevelManagerSoccerMode, SceneObject&, std::int32_t> theirGoals;
  Subscription<RememberPlayers, CharacterThirdPerson&> kicks;
  Subscription<DispatchContactEvent, const Contact&> bounces;
  bool teamsHeard = false;
};

}  // namespace tumble
