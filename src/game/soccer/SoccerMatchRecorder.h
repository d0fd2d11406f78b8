#pragma once

#include "game/match/MatchReport.h"
#include "game/match/RememberPlayers.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace tumble {

class CharacterThirdPerson;

/// Watches a soccer match and sums it up for the match report: the score, who scored when, and for each
/// character its team, its touches of the ball, its falls and the ground it covered; with the save data's
/// played and won counts as the match left them.
class SoccerMatchRecorder : public MatchReport {
public:
  bool MatchOver() const override { return over; }
  /// One JSON object with the keys scene, seed, game_seconds, frames, state, my_score, their_score,
  /// result ("win", "lose" or "draw"), goals (time_s, side "red" or "blue", scorer: the last character to
  /// touch the ball, or null), characters (name, team, is_player, ball_touches, falls, distance_m) and
  /// saved (played, won).
  nlohmann::json Report() const override;

protected:
  void OnFrameTick() override;

private:
  struct Tally {
    Ref<CharacterThirdPerson> character;
    const char* team = "red";
    int touches = 0;
    int falls = 0;
    GroundCovered ground;
    bool standing = true;  // as last sampled: a fall is a change to not standing
  };
  struct GoalRecord {
    double time = 0.0;
    const char* side = "red";
    std::string scorer;  // empty: nobody had touched the ball
  };

  void Hook(LevelManagerSoccerMode& match);
  /// A tally for every character of both teams as they stand now.
  void TakeTeams(const LevelManagerSoccerMode& match);
  Tally* TallyOf(const CharacterThirdPerson* character);
  void OnStateChanged(GameState state);
  void OnTouched(CharacterThirdPerson& character);
  void OnRedScored(SceneObject& ball, std::int32_t score);
  void OnBlueScored(SceneObject& ball, std::int32_t score);
  void Scored(const char* side);

  Ref<LevelManagerSoccerMode> manager;
  Ref<RememberPlayers> ball;
  std::vector<Tally> tallies;
  std::vector<GoalRecord> goals;
  Subscription<LevelManager, GameState> stateChanges;
  Subscription<RememberPlayers, CharacterThirdPerson&> touches;
  Subscription<LevelManagerSoccerMode, SceneObject&, std::int32_t> redGoals;
  Subscription<LevelManagerSoccerMode, SceneObject&, std::int32_t> blueGoals;
  bool searched = false;
  bool hooked = false;
  bool over = false;
  GameState finalState = GameState::Idle;
};

}  // namespace tumble
