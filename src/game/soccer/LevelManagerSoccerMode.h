#pragma once

#include "game/match/LevelManager.h"
#include "game/soccer/SoccerModeData.h"

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tumble {

class CharacterThirdPerson;
class UserControlThirdPerson;
struct Template;

/// The soccer match manager, one per soccer scene: the red team (the human player's chosen character first,
/// then computer team-mates) against the blue team of computer players, pushing a ball into goals for
/// 60 s. It keeps the base's Countdown, GamePlay and End, and runs an inner state inside GamePlay: a goal
/// (counted only in Playing) starts a 3 s ceremony with the conceding team knocked over, then a 1 s kick-off
/// reset with ball and players back on their spots, then play again. At End the side with more goals wins,
/// both teams play their result animation, the camera circles the player and the result is saved.
class LevelManagerSoccerMode : public LevelManager {
public:
  /// The match's inner state while in GamePlay.
  enum class GameplayState : std::int32_t {
    Idle = 0,      ///< before the first kick-off, and after the end: controls detached
    Waiting = 1,   ///< kick-off reset: ball hidden at its spot, players held on theirs without controls
    Playing = 2,   ///< ball in play: goals count only here
    Ceremony = 3,  ///< a goal was just scored: the conceding team lies knocked over
  };

  /// The player's side; entry 0 becomes the selected character, so the list needs an entry (a character
  /// designed at index 0 is dropped from it, not destroyed).
  std::vector<Ref<CharacterThirdPerson>> redTeam;
  /// The opponents.
  std::vector<Ref<CharacterThirdPerson>> blueTeam;
  /// The ball body, with its RememberPlayers; its designed position is the ball's start spot.
  Ref<SceneObject> soccerBall;
  /// The goal the red team defends: a ball in it scores for blue. Its marker is where blue aims.
  Ref<SceneObject> mySideGoal;
  Ref<SceneObject> mySideGoalMarker;
  /// The goal blue defends, and where red aims.
  Ref<SceneObject> theirSideGoal;
  Ref<SceneObject> theirSideGoalMarker;
  /// Spawned at the ball's spot at the countdown and at each kick-off reset; owned by the resource store.
  const Template* spawningEffect = nullptr;
  /// A ground marker kept under the ball.
  Ref<SceneObject> soccerBallMarker;
  /// Where the selected character is made, and under which parent.
  Ref<SceneObject> playersInitialPosition;
  Ref<SceneObject> playersContainer;
  /// The camera rig (with an AlignToTarget), moved onto the selected character.
  Ref<SceneObject> cameraContainer;
  /// Kick-off spots, index for index with the teams.
  std::vector<Ref<SceneObject>> initialTransformRedTeam;
  std::vector<Ref<SceneObject>> initialTransformBlueTeam;

  /// Raised at every change of the inner state, with the new state.
  Event<GameplayState> GamePlayStateChanged;
  /// Raised when red scores, with the ball body and the new score.
  Event<SceneObject&, std::int32_t> MyScoreChanged;
  /// Raised when blue scores.
  Event<SceneObject&, std::int32_t> TheirScoreChanged;

  std::int32_t MyScore() const { return myScore; }
  std::int32_t TheirScore() const { return theirScore; }
  /// The human player's character; nullptr before the first selection.
  CharacterThirdPerson* CharacterSelected() const;
  GameplayState CurrentGameplayState() const { return gameplayState; }

  /// Selects the catalogue character when its unlock condition is met; false, changing nothing, when not.
  bool TrySelectCharacter(const SoccerModeData::CharacterData& characterData);
  /// Makes the catalogue character the human player's: built at the player's spot, the camera rig moved onto
  /// it, the previous one's rig destroyed, its id saved. Always true.
  bool SelectCharacter(const SoccerModeData::CharacterData& characterData);
  /// As TrySelectCharacter, for a ball.
  bool TrySelectBall(const SoccerModeData::BallData& data);
  /// Saves the ball's id as the selection; its look and physics come with the next GamePlay. Always true.
  bool SelectBall(const SoccerModeData::BallData& data);
  /// An interstitial ad when one is ready, then the soccer scene afresh. Bound to the summary's restart.
  void RestartGame();
  /// The soccer match's report (SoccerMatchRecorder).
  MatchReport& AddMatchReport(SceneObject& host) override;

  /// The scene a restart loads.
  static constexpr std::string_view kSceneName = "GameplaySceneSoccerMode";

protected:
  /// The match length (60 s), the frame rate asked for, and the app open recorded.
  void OnCreation() override;
  /// Checks the references, wires the goals, selects the saved character and ball, makes the computer
  /// players' control sources, hides the ball and asks for a banner.
  void OnFirstActivation() override;
  /// Names the players and spawns the kick-off effect for the countdown.
  void PrepareGame() override;
  /// Gives the ball its look and physics, speeds the player up, and kicks off.
  void StartGame() override;
  /// Stops play, plays the result animations, saves the result and sets the camera circling.
  void StopGame() override;
  /// Moves the inner state on by time, keeps the ball's marker under it and the local players on their
  /// devices.
  void OnFrameTick() override;
  /// Gives the players who joined a computer player's character each, by AssignTeamSeats (red first, then
  /// blue, turn about): its control source for every kick-off becomes a ContollerContoller on the player's
  /// device, the computer's goes quiet, and the camera rig frames every human (SpreadFraming). Named "YOU"
  /// for one and "P1".."P4" for more. No one joined: the teams stay as designed.
  void SeatLocalPlayers() override;

private:
  void ChangeGameplayState(GameplayState newState);
  void SoccerBallHitMyGoal();
  void SoccerBallHitTheirGoal();
  /// A goal conceded by `conceding` (its characters knocked over), scored on `score`.
  void Goal(std::int32_t& score, const std::vector<Ref<UserControlThirdPerson>>& conceding,
            Event<SceneObject&, std::int32_t>& scoreChanged, bool redScored);
  void SpawnSoccerBall();
  void SpawnPlayers();
  Routine ResetToActiveMode(float duration);
  /// Every character of both teams back standing on its animation, puppet in `mode`.
  void StandTeams(PuppetMode mode);
  void AttachControls();
  void DettachControls();
  /// Plays `animationKey` on every character of `team`, their puppets alive, pinned by `pinWeight`.
  void PlayAnimation(const std::vector<Ref<CharacterThirdPerson>>& team, std::string_view animationKey,
                     float pinWeight);
  void MakeComputerControls(const std::vector<Ref<CharacterThirdPerson>>& team, const SceneObject& attacked,
                            std::vector<Ref<UserControlThirdPerson>>& controls, bool skipFirst);

  std::vector<Ref<UserControlThirdPerson>> redTeamControls;   // index for index with redTeam
  std::vector<Ref<UserControlThirdPerson>> blueTeamControls;  // index for index with blueTeam
  std::int32_t myScore = 0;
  std::int32_t theirScore = 0;
  glm::vec3 initialPosSoccerBall{0.0f};
  static constexpr float ceremonyDuration = 3.0f;
  static constexpr float waitingWhistleDuration = 1.0f;
  Ref<CharacterThirdPerson> characterSelected;
  static constexpr std::string_view redTeamAnimationToStart = "Grounded Directional";
  static constexpr std::string_view blueTeamAnimationToStart = "Grounded Directional";
  GameplayState gameplayState = GameplayState::Idle;
  float tempTimer = 0.0f;
  RoutineHandle animationReseter;
};

}  // namespace tumble
