/*
 * Follows one soccer match by polling and by events, and turns what it gathered into a JSON
 * report. OnFrameTick finds the manager, hooks its events once a character is selected, and from
 * then on samples the position and stance of each tallied character. The events supply touches,
 * goals and state changes. The tallies are rebuilt at the countdown, which drops what they had
 * counted, while the goal list is kept.
 */
#include "game/soccer/SoccerMatchRecorder.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/soccer/SoccerModeSaveData.h"

#include "engine/Scene.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

namespace tumble {

// The result points into `tallies`, so it is good only until TakeTeams rebuilds the vector. Null
// for a character that was in neither team when the tallies were taken.
SoccerMatchRecorder::Tally* SoccerMatchRecorder::TallyOf(const CharacterThirdPerson* character) {
  for (Tally& tally : tallies) {
    if (tally.character.Get() == character) return &tally;
  }
  return nullptr;
}

void SoccerMatchRecorder::OnFrameTick() {
  if (!searched) {
    // Set before the search, so a scene without a manager is searched once and later ticks return
    // early.
    searched = true;
    manager = GetScene().FindComponent<LevelManagerSoccerMode>(true);
  }
  LevelManagerSoccerMode* match = manager.Get();
  if (match == nullptr) return;
  // The teams are complete once the manager has put the selected character at the head of red.
  if (!hooked && match->CharacterSelected() != nullptr) Hook(*match);
  for (Tally& tally : tallies) {
    const CharacterThirdPerson* who = tally.character.Get();
    if (who == nullptr) continue;
    tally.ground.Sample(who->Object().Position());
    const bool standing = who->IsStanding();
    // Counts the change, not the state: a character lying down for 50 ticks adds one fall, and one
    // that is down and up again between two ticks adds none.
    if (tally.standing && !standing) ++tally.falls;
    tally.standing = standing;
  }
}

void SoccerMatchRecorder::TakeTeams(const LevelManagerSoccerMode& match) {
  tallies.clear();
  for (const auto& [team, name] : {std::pair{&match.redTeam, "red"}, std::pair{&match.blueTeam, "blue"}}) {
    for (const Ref<CharacterThirdPerson>& character : *team) {
      if (character) tallies.push_back(Tally{.character = character, .team = name});
    }
  }
}

void SoccerMatchRecorder::Hook(LevelManagerSoccerMode& match) {
  // Keeps later ticks from hooking again, which would clear the tallies in the middle of a match.
  hooked = true;
  TakeTeams(match);
  stateChanges.Set<&SoccerMatchRecorder::OnStateChanged>(match, &LevelManager::GameStateChanged, *this);
  redGoals.Set<&SoccerMatchRecorder::OnRedScored>(match, &LevelManagerSoccerMode::MyScoreChanged, *this);
  blueGoals.Set<&SoccerMatchRecorder::OnBlueScored>(match, &LevelManagerSoccerMode::TheirScoreChanged, *this);
  // Without a ball, or a RememberPlayers on it, the match is still recorded, but touches stay at 0
  // and goals have no scorer.
  if (SceneObject* body = match.soccerBall.Get()) {
    if (auto* remember = body->GetComponent<RememberPlayers>()) {
      ball = remember;
      touches.Set<&SoccerMatchRecorder::OnTouched>(*remember, &RememberPlayers::Touched, *this);
    }
  }
}

void SoccerMatchRecorder::OnStateChanged(GameState state) {
  finalState = state;
  // The character page may have replaced the player's character since the hook; nothing counts before the
  // countdown, so the teams are taken afresh as they start.
  if (const LevelManagerSoccerMode* match = manager.Get(); match != nullptr && state == GameState::Countdown) {
    TakeTeams(*match);
  }
  // Nothing sets this back, so MatchOver stays true whatever state follows.
  if (state == GameState::End) over = true;
}

void SoccerMatchRecorder::OnTouched(CharacterThirdPerson& character) {
  if (Tally* tally = TallyOf(&character)) ++tally->touches;
}

void SoccerMatchRecorder::OnRedScored(SceneObject& /*ball*/, std::int32_t /*score*/) { Scored("red"); }

void SoccerMatchRecorder::OnBlueScored(SceneObject& /*ball*/, std::int32_t /*score*/) { Scored("blue"); }

// The last character to touch the ball is named whatever its team: if a blue player touches it
// last and red's score changes, the record has side "red" and the blue player's name. The name is
// stored as a string, so it outlives the character.
void SoccerMatchRecorder::Scored(const char* side) {
  const RememberPlayers* remember = ball.Get();
  const CharacterThirdPerson* scorer = remember != nullptr ? remember->LastTouched() : nullptr;
  goals.push_back({GetTime().GameTime(), side, scorer != nullptr ? scorer->DisplayName : std::string()});
}

nlohmann::json SoccerMatchRecorder::Report() const {
  const Time& time = GetTime();
  const LevelManagerSoccerMode* match = manager.Get();
  nlohmann::json report;
  report["scene"] = GetScene().Name();
  report["seed"] = seed;
  report["game_seconds"] = Rounded(time.GameTime(), 3);
  report["frames"] = time.FrameCount();
  // With no manager the state is "none", both scores are 0 and the result therefore reads "draw".
  report["state"] = match != nullptr ? GameStateName(finalState) : "none";
  const int mine = match != nullptr ? match->MyScore() : 0;
  const int theirs = match != nullptr ? match->TheirScore() : 0;
  report["my_score"] = mine;
  report["their_score"] = theirs;
  report["result"] = mine > theirs ? "win" : (mine < theirs ? "lose" : "draw");
  nlohmann::json goalList = nlohmann::json::array();
  for (const GoalRecord& goal : goals) {
    goalList.push_back({{"time_s", Rounded(goal.time, 2)},
                        {"side", goal.side},
                        {"scorer", goal.scorer.empty() ? nlohmann::json(nullptr) : nlohmann::json(goal.scorer)}});
  }
  report["goals"] = goalList;
  nlohmann::json characters = nlohmann::json::array();
  for (const Tally& tally : tallies) {
    const CharacterThirdPerson* who = tally.character.Get();
    // A character that no longer exists is left out, together with its counts.
    if (who == nullptr) continue;
    characters.push_back({{"name", who->DisplayName},
                          {"team", tally.team},
                          {"is_player", who->IsPlayer},
                          {"ball_touches", tally.touches},
                          {"falls", tally.falls},
                          {"distance_m", Rounded(tally.ground.metres, 2)}});
  }
  report["characters"] = characters;
  // Read when the report is made, so this match is included only if its end has been recorded by
  // then.
  const SoccerModeSaveData* save = SoccerModeSaveData::Instance();
  report["saved"] = {{"played", save != nullptr ? save->GetTotalPlayed() : 0},
                     {"won", save != nullptr ? save->GetWins() : 0}};
  return report;
}

}  // namespace tumble
