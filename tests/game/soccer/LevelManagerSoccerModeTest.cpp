/*
 * Plays soccer matches in a rig, frame by frame, and checks what the level manager, the computer
 * players and the match recorder make of them. A test builds a SoccerMatch, sets any other
 * duration before the kick-off, and then drops the ball into a goal. The manager moves on through
 * ceremony, reset and play, while the rig logs the state changes with their times. The checks read
 * that log, the scores, the characters and the settings store. Waiting loops are capped in frames,
 * at 60 a second, so a stuck state fails a check instead of hanging.
 */
#include "game/soccer/SoccerMatchRig.h"

#include "game/match/MatchReport.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumble::test {
namespace {

using State = LevelManagerSoccerMode::GameplayState;

// One frame after construction the manager must have picked a character and a ball, written both
// ids to the save data and filled the two teams. Nothing has been kicked off, so the ball and its
// marker are still hidden.
TEST(LevelManagerSoccerModeTest, AFirstRunSelectsTheFirstCatalogueEntriesAndSetsTheTeamsUp) {
  SoccerMatch match(3, 3);
  match.Frames(1);
  LevelManagerSoccerMode& manager = *match.manager;
  CharacterThirdPerson* player = manager.CharacterSelected();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(manager.redTeam.front().Get(), player) << "the selected character leads the red team";
  EXPECT_EQ(match.camera->Parent(), &player->Object());
  EXPECT_EQ(match.camera->LocalPosition(), glm::vec3(0.0f));
  EXPECT_LT(glm::distance(player->Object().Position(), match.playerSpot->Position()), 1e-4f);
  EXPECT_EQ(match.save->GetSelectedCharacterID(), kUnlockedCharacterId) << "written as the saved selection";
  EXPECT_EQ(match.save->GetSelectedBallID(), kFirstBallId);
  std::vector<UserControlSoccerAI*> ais;
  manager.Object().GetComponentsInChildren(ais);
  // The selected character is steered by the human and has no AI, so three reds give two. The
  // search returns the reds before the blues, which the front and back checks below rely on.
  EXPECT_EQ(ais.size(), 2u + 3u) << "one for each red team-mate and each blue player";
  for (const UserControlSoccerAI* ai : ais) EXPECT_EQ(ai->SoccerBall.Get(), match.ball);
  EXPECT_EQ(ais.front()->TargetGoalPostion, match.theirMarker->Position()) << "red attacks their goal";
  EXPECT_EQ(ais.back()->TargetGoalPostion, match.myMarker->Position()) << "blue attacks ours";
  EXPECT_FALSE(match.ball->ActiveSelf()) << "hidden until the first kick-off";
  EXPECT_FALSE(match.ballMarker->ActiveSelf());
}

TEST(LevelManagerSoccerModeTest, APlayerAloneGetsNoComputerTeamMates) {
  SoccerMatch match(1, 2);
  match.Frames(1);
  std::vector<UserControlSoccerAI*> ais;
  match.manager->Object().GetComponentsInChildren(ais);
  EXPECT_EQ(ais.size(), 2u);
}

TEST(LevelManagerSoccerModeTest, SelectionRefusesALockedEntryAndReplacesThePlayerWithAnOpenOne) {
  SoccerMatch match;
  match.Frames(1);
  LevelManagerSoccerMode& manager = *match.manager;
  // Held through Ref, which turns empty once its object is destroyed, so a later check can tell
  // that the old rig is gone.
  const Ref<CharacterThirdPerson> first(manager.CharacterSelected());
  const Ref<SceneObject> firstRig(&CharacterRig::Of(first->Object())->Object());
  EXPECT_FALSE(manager.TrySelectCharacter(match.catalogue->AvailableCharacters[1]));
  EXPECT_FALSE(manager.TrySelectBall(match.catalogue->AvailalbleBalls[1]));
  EXPECT_EQ(manager.CharacterSelected(), first.Get()) << "nothing changes";
  EXPECT_EQ(match.save->GetSelectedCharacterID(), kUnlockedCharacterId);
  EXPECT_EQ(match.save->GetSelectedBallID(), kFirstBallId);

  // Choosing the entry that is already selected still builds a new character, so the swap can be
  // seen without unlocking another one.
  EXPECT_TRUE(manager.TrySelectCharacter(match.catalogue->AvailableCharacters[0]));
  CharacterThirdPerson* second = manager.CharacterSelected();
  EXPECT_NE(second, first.Get());
  EXPECT_EQ(manager.redTeam.front().Get(), second);
  EXPECT_EQ(match.camera->Parent(), &second->Object()) << "the camera rig left the old character first";
  match.Frames(1);
  EXPECT_FALSE(firstRig) << "the previous character's rig is gone";
  EXPECT_TRUE(match.camera->ActiveInHierarchy());
}

// Follows one full round: blue scores, the ceremony takes 3 s, the reset 1 s, then play resumes
// and red scores. The log must read Playing, Ceremony, Waiting, Playing, with the first two
// stamped at the kick-off and at the goal.
TEST(LevelManagerSoccerModeTest, GoalsCycleCeremonyAndKickOffOnTheirTimings) {
  SoccerMatch match;
  ASSERT_TRUE(match.KickOff());
  LevelManagerSoccerMode& manager = *match.manager;
  const double kickOff = match.Now();
  EXPECT_TRUE(match.ball->ActiveSelf());
  for (const Ref<CharacterThirdPerson>& red : manager.redTeam) EXPECT_NE(red->userControl(), nullptr);
  EXPECT_EQ(manager.CharacterSelected()->SpeedMultiplier, 1.2f);
  EXPECT_NE(match.ball->GetComponentInChildren<SphereCollider>(), nullptr) << "the ball's look came with play";
  EXPECT_EQ(match.ball->GetComponent<RigidBody>()->Mass(), kBallMass);

  // Blue scores: the red side lies down, angry faces over it.
  match.Frames(30);
  match.BallInto(*match.myGoal);
  const double goal = match.Now();
  EXPECT_EQ(manager.TheirScore(), 1);
  EXPECT_EQ(manager.CurrentGameplayState(), State::Ceremony);
  for (const Ref<CharacterThirdPerson>& red : manager.redTeam) {
    EXPECT_EQ(SoccerMatch::BehaviourOf(*red).GetState(), PuppetBehaviourState::Unpinned);
  }
  EXPECT_EQ(match.angryEmoji, 3);
  EXPECT_EQ(match.happyEmoji, 0);
  match.BallInto(*match.myGoal);
  match.BallInto(*match.theirGoal);
  EXPECT_EQ(manager.TheirScore(), 1) << "a second touch in the ceremony counts for nothing";
  EXPECT_EQ(manager.MyScore(), 0);

  // Ceremony and reset take about 4 s, or 240 frames, so 300 leaves room and still ends if play
  // never resumes.
  for (int i = 0; i < 300 && manager.CurrentGameplayState() != State::Playing; ++i) match.Frames(1);
  ASSERT_EQ(match.innerStates.size(), 4u);
  EXPECT_EQ(match.innerStates[0].first, State::Playing);
  EXPECT_EQ(match.innerStates[1].first, State::Ceremony);
  EXPECT_EQ(match.innerStates[2].first, State::Waiting);
  EXPECT_EQ(match.innerStates[3].first, State::Playing);
  EXPECT_NEAR(match.innerStates[0].second, kickOff, 1e-9);
  EXPECT_NEAR(match.innerStates[1].second, goal, 1e-9);
  // Each lasts its time counted in frames: the first frame whose count reaches it ends it.
  EXPECT_GE(match.innerStates[2].second - goal, 3.0 - 1e-6) << "a 3 s ceremony";
  // The 2.5 spare frames are about 0.042 s: a time ends on a whole frame, so the change may come
  // slightly after 3 s but not before it.
  EXPECT_LT(match.innerStates[2].second - goal, 3.0 + 2.5 / 60.0);
  EXPECT_GE(match.innerStates[3].second - match.innerStates[2].second, 1.0 - 1e-6) << "a 1 s reset";
  EXPECT_LT(match.innerStates[3].second - match.innerStates[2].second, 1.0 + 2.5 / 60.0);
  // Back on their spots and standing, the ball at its spot.
  for (std::size_t i = 0; i < manager.blueTeam.size(); ++i) {
    const glm::vec3 spot = manager.initialTransformBlueTeam[i]->Position();
    EXPECT_LT(glm::distance(manager.blueTeam[i]->Object().Position(), spot), 0.2f);
  }
  for (const Ref<CharacterThirdPerson>& red : manager.redTeam) {
    EXPECT_EQ(SoccerMatch::BehaviourOf(*red).GetState(), PuppetBehaviourState::Puppet);
  }
  EXPECT_LT(glm::distance(match.ball->Position(), glm::vec3(0.0f, 0.3f, 0.0f)), 0.05f);

  match.BallInto(*match.theirGoal);
  EXPECT_EQ(manager.MyScore(), 1);
  EXPECT_EQ(match.happyEmoji, 3) << "happy faces over the red side when it scores";
}

// Neither goal lands in play: one comes before PlayGame, the other half a second into the
// countdown. The empty log also shows that no inner state change was raised on the way.
TEST(LevelManagerSoccerModeTest, AGoalBeforeKickOffCountsForNothingAndTheSameStateRaisesNothing) {
  SoccerMatch match;
  match.Frames(1);
  match.BallInto(*match.theirGoal);
  match.manager->PlayGame();
  match.Frames(30);  // the countdown
  match.BallInto(*match.theirGoal);
  EXPECT_EQ(match.manager->MyScore(), 0);
  EXPECT_TRUE(match.innerStates.empty());
}

// One final score and what must follow from it. The goals are counts, and wins, loses and played
// are the totals expected after this single match, so a draw adds to played alone.
struct EndCase {
  const char* name;
  int red;
  int blue;
  const char* redAnimation;
  const char* blueAnimation;
  bool confetti;
  int wins, loses, played;
};

/// Names the case in test listings.
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class SoccerEndTest : public ::testing::TestWithParam<EndCase> {};

// Red's goals are played first, then blue's, each followed by a wait until play resumes. The
// longest case has three goals at about 4 s each, 12 s in all, which fits the 20 s match, so they
// all count before time runs out.
TEST_P(SoccerEndTest, TheResultIsPlayedSavedAndTheCameraCircles) {
  const EndCase& c = GetParam();
  SoccerMatch match;
  match.manager->ChangeGameDuration(20.0f);
  ASSERT_TRUE(match.KickOff());
  LevelManagerSoccerMode& manager = *match.manager;
  for (int goal = 0; goal < c.red + c.blue; ++goal) {
    match.BallInto(goal < c.red ? *match.theirGoal : *match.myGoal);
    for (int i = 0; i < 300 && manager.CurrentGameplayState() != State::Playing; ++i) match.Frames(1);
  }
  for (int i = 0; i < 60 * 25 && manager.CurrentGameplayState() != State::Idle; ++i) match.Frames(1);
  ASSERT_EQ(manager.CurrentGameplayState(), State::Idle);
  for (const Ref<CharacterThirdPerson>& red : manager.redTeam) {
    EXPECT_EQ(SoccerMatch::AnimatorOf(*red).CurrentStateName(), c.redAnimation);
    EXPECT_EQ(red->userControl(), red->GetComponent<UserControlIdle>()) << "detached: its own idle source";
  }
  for (const Ref<CharacterThirdPerson>& blue : manager.blueTeam) {
    EXPECT_EQ(SoccerMatch::AnimatorOf(*blue).CurrentStateName(), c.blueAnimation);
  }
  EXPECT_EQ(match.overlay->ActiveSelf(), c.confetti);
  // Saved in the settings store, as the next run reads it.
  EXPECT_EQ(match.engine.Settings().GetInt("Wins", 0), c.wins);
  EXPECT_EQ(match.engine.Settings().GetInt("Loses", 0), c.loses);
  EXPECT_EQ(match.engine.Settings().GetInt("TotalPlayed", 0), c.played);
  EXPECT_FALSE(match.camera->GetComponent<AlignToTarget>()->Enabled());
  EXPECT_NE(match.camera->GetComponent<Spinner>(), nullptr);
}

// Only outscoring the other side is a victory, so both draws show Defeat on both teams, no
// confetti, and neither a win nor a loss.
INSTANTIATE_TEST_SUITE_P(Results, SoccerEndTest,
                         ::testing::Values(EndCase{"win", 2, 1, "Victory", "Defeat", true, 1, 0, 1},
                                           EndCase{"loss", 0, 1, "Defeat", "Victory", false, 0, 1, 1},
                                           EndCase{"draw", 1, 1, "Defeat", "Defeat", false, 0, 0, 1},
                                           EndCase{"goalless draw", 0, 0, "Defeat", "Defeat", false, 0, 0, 1}),
                         [](const ::testing::TestParamInfo<EndCase>& named) {
                           std::string name = named.param.name;
                           // GoogleTest allows only letters, digits and underscores in a
                           // parameter's name, so "goalless draw" becomes goalless_draw.
                           for (char& ch : name) ch = ch == ' ' ? '_' : ch;
                           return name;
                         });

// Time can run out while a goal is still being handled. With a 3 s ceremony and a 1 s reset, an
// end 1 s after the goal falls in the ceremony and one 3.5 s after it falls in the reset. Neither
// may lead to another kick-off.
TEST(LevelManagerSoccerModeTest, TheEndDuringACeremonyOrAResetGoesStraightToIdle) {
  struct Case {
    const char* name;
    double afterGoal;  // seconds from the goal to the end
  };
  const Case cases[] = {{"during the ceremony", 1.0}, {"during the reset", 3.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoccerMatch match;
    match.manager->ChangeGameDuration(4.0f);
    ASSERT_TRUE(match.KickOff());
    // The goal lands so that the match ends `afterGoal` seconds later.
    const int wait = static_cast<int>((4.0 - c.afterGoal) * 60.0) - 1;
    // For an end 3.5 s after the goal this is (4.0 - 3.5) * 60 - 1 = 29 frames; for 1 s it is 179.
    match.Frames(wait);
    match.BallInto(*match.myGoal);
    for (int i = 0; i < 60 * 6 && match.manager->CurrentGameplayState() != State::Idle; ++i) match.Frames(1);
    ASSERT_EQ(match.manager->CurrentGameplayState(), State::Idle);
    EXPECT_NE(match.innerStates.back().first, State::Playing);
    const std::size_t changes = match.innerStates.size();
    match.Frames(120);
    EXPECT_EQ(match.innerStates.size(), changes) << "no kick-off after the end";
    const CharacterThirdPerson& player = *match.manager->redTeam.front();
    EXPECT_EQ(player.userControl(), player.GetComponent<UserControlIdle>());
  }
}

// Plays a known match and reads it back from the recorder's JSON. A blue player touches the ball
// and then red scores, so the first goal has side red but a blue scorer: the last touch decides,
// whichever team it came from.
TEST(SoccerMatchRecorderTest, TheReportTellsTheScoreWhoScoredAndWhatWasSaved) {
  SoccerMatch match;
  match.manager->ChangeGameDuration(12.0f);
  MatchReport& recorder = match.manager->AddMatchReport(match.engine.GetScene().CreateObject("Report"));
  recorder.seed = 42;
  ASSERT_TRUE(match.KickOff());
  // The blue player at the front touches the ball, then red scores twice and blue once.
  CharacterThirdPerson& toucher = *match.manager->blueTeam.front();
  // The contact is built here and handed straight to RememberPlayers, so there is one touch by a
  // known character without relying on the physics.
  Contact touch;
  touch.otherObject = &CharacterRig::Of(toucher.Object())->RootMuscle()->Object();
  touch.otherObject->SetTag(std::string(Constants::TagPlayer));
  match.ball->GetComponent<RememberPlayers>()->OnContactBegin(touch);
  // Goals come about 4 s apart, so the third lands soon after 8 s, inside the 12 s match.
  for (SceneObject* goal : {match.theirGoal, match.myGoal, match.theirGoal}) {
    match.BallInto(*goal);
    for (int i = 0; i < 300 && match.manager->CurrentGameplayState() != State::Playing; ++i) match.Frames(1);
  }
  for (int i = 0; i < 60 * 15 && !recorder.MatchOver(); ++i) match.Frames(1);
  ASSERT_TRUE(recorder.MatchOver());
  const nlohmann::json report = recorder.Report();
  EXPECT_EQ(report["seed"], 42);
  EXPECT_EQ(report["state"], "End");
  EXPECT_EQ(report["my_score"], 2);
  EXPECT_EQ(report["their_score"], 1);
  EXPECT_EQ(report["result"], "win");
  ASSERT_EQ(report["goals"].size(), 3u);
  EXPECT_EQ(report["goals"][0]["side"], "red");
  EXPECT_EQ(report["goals"][1]["side"], "blue");
  EXPECT_EQ(report["goals"][0]["scorer"], toucher.DisplayName) << "the last to touch the ball";
  EXPECT_LT(report["goals"][0]["time_s"].get<double>(), report["goals"][1]["time_s"].get<double>());
  ASSERT_EQ(report["characters"].size(), 6u);
  int touches = 0;
  for (const auto& character : report["characters"]) touches += character["ball_touches"].get<int>();
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(report["characters"][0]["is_player"], true);
  // Reds are listed first, so with three a side index 3 is the first blue.
  EXPECT_EQ(report["characters"][0]["team"], "red");
  EXPECT_EQ(report["characters"][3]["team"], "blue");
  EXPECT_EQ(report["saved"]["played"], 1);
  EXPECT_EQ(report["saved"]["won"], 1);
}

// Ball and player are placed by hand, and after one frame the AI's move must be a unit vector
// toward a spot on the far side of the ball from the goal it attacks.
TEST(UserControlSoccerAITest, ItRunsBehindTheBallTowardTheGoalItAttacks) {
  SoccerMatch match;
  ASSERT_TRUE(match.KickOff());
  std::vector<UserControlSoccerAI*> ais;
  match.manager->Object().GetComponentsInChildren(ais);
  UserControlSoccerAI& ai = *ais.front();
  CharacterThirdPerson& character = *ai.LinkedCharacter();
  struct Case {
    const char* name;
    glm::vec3 ball;
    glm::vec3 player;
  };
  const Case cases[] = {{"ball ahead", {0.0f, 0.3f, 2.0f}, {3.0f, 0.0f, -6.0f}},
                        {"ball beside", {5.0f, 0.3f, 0.0f}, {-2.0f, 0.0f, 1.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match.ball->SetPosition(c.ball);
    character.Object().SetPosition(c.player);
    match.Frames(1);
    const glm::vec3 toGoal = glm::normalize(ai.TargetGoalPostion - match.ball->Position());
    // The aim is 1 to 2 m behind the ball on the goal-ball line: the move points at some such point.
    const glm::vec3 at = character.Object().Position();
    bool aimsBehind = false;
    // The test does not know the exact distance behind the ball, so it tries 1 cm steps. The
    // player is over 5 m from these points, where one step turns the direction by less than 0.002,
    // so the tolerance leaves no gap between candidates.
    for (float back = 1.0f; back <= 2.0f; back += 0.01f) {
      const glm::vec3 point = match.ball->Position() - toGoal * back;
      aimsBehind = aimsBehind || glm::length(glm::normalize(point - at) - ai.state.move) < 2e-3f;
    }
    EXPECT_TRUE(aimsBehind);
    EXPECT_NEAR(glm::length(ai.state.move), 1.0f, 1e-4f);
  }
  // A hidden ball leaves the last move as it was.
  const glm::vec3 last = ai.state.move;
  // The ball is moved as well as hidden, because an AI still following it would now turn and
  // change its move.
  match.ball->SetActive(false);
  match.ball->SetPosition({-8.0f, 0.3f, -8.0f});
  match.Frames(1);
  EXPECT_EQ(ai.state.move, last);
}

}  // namespace
}  // namespace tumble::test
