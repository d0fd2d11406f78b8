// The soccer scene as the match manager finds it: every reference it needs, two full teams at their
// kick-off spots, goals that score for the right side, and the start page's control.

#include "SoccerWorld.h"

#include "content/soccer/SoccerPitch.h"
#include "content/soccer/SoccerStartPage.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/fx/FXManager.h"
#include "game/match/RememberPlayers.h"
#include "game/movers/AlignToTarget.h"
#include "game/services/AdManager.h"
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/SoccerModeSaveData.h"

#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "widgets/Button.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

#include <set>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

using GameplayState = LevelManagerSoccerMode::GameplayState;


using SoccerSceneTest = SoccerWorld;

TEST_F(SoccerSceneTest, TheManagerHasTheBallGoalsMarkersAndRig) {
  SceneObject* ball = manager->soccerBall.Get();
  ASSERT_NE(ball, nullptr);
  EXPECT_NE(ball->GetComponent<RigidBody>(), nullptr);
  EXPECT_NE(ball->GetComponent<RememberPlayers>(), nullptr);
  EXPECT_FALSE(ball->ActiveSelf()) << "hidden until the first kick-off";
  EXPECT_NE(manager->soccerBallMarker.Get(), nullptr);
  EXPECT_NE(manager->spawningEffect, nullptr);
  EXPECT_NE(manager->playersContainer.Get(), nullptr);
  EXPECT_NE(manager->playersInitialPosition.Get(), nullptr);

  struct Goal {
    const char* name;
    SceneObject* volume;
    SceneObject* marker;
    float end;  // the end of the pitch it stands at
  };
  // Multiplying z by `end` lets one comparison serve both goals. A volume at z = -20 with end -1
  // gives 20, while the same volume at the wrong end gives -20 and fails.
  for (const Goal& goal : {Goal{"mine", manager->mySideGoal.Get(), manager->mySideGoalMarker.Get(), -1.0f},
                           Goal{"theirs", manager->theirSideGoal.Get(), manager->theirSideGoalMarker.Get(), 1.0f}}) {
    SCOPED_TRACE(goal.name);
    ASSERT_NE(goal.volume, nullptr);
    ASSERT_NE(goal.marker, nullptr);
    const auto* trigger = goal.volume->GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    // A solid collider would stop the ball at the goal; a trigger lets it in and still reports it.
    EXPECT_TRUE(trigger->IsTrigger());
    // Past the goal line at its own end, and the marker in the goal's mouth where the AI aims.
    EXPECT_GT(goal.end * goal.volume->Position().z, 0.5f * kSoccerPitchSize.y);
    EXPECT_GT(goal.end * goal.marker->Position().z, 0.5f * kSoccerPitchSize.y);
    // The pitch is centred on x = 0, so the marker may be at most half a goal's width to either
    // side.
    EXPECT_LT(std::abs(goal.marker->Position().x), 0.5f * kSoccerGoalWidth);
  }

  SceneObject* rig = manager->cameraContainer.Get();
  ASSERT_NE(rig, nullptr);
  EXPECT_NE(rig->GetComponent<AlignToTarget>(), nullptr);
  // Fatal, because the next check dereferences the character.
  ASSERT_NE(manager->CharacterSelected(), nullptr);
  EXPECT_EQ(rig->Parent(), &manager->CharacterSelected()->Object()) << "the camera follows the chosen character";
  // The cast gives null for an empty reference and for a controller of another kind, so this one
  // check covers both.
  EXPECT_NE(dynamic_cast<VirtualJoystickController*>(manager->PlayerController.Get()), nullptr);
  EXPECT_NE(SoccerModeData::Instance(), nullptr);
  EXPECT_NE(SoccerModeSaveData::Instance(), nullptr);
  EXPECT_NE(FXManager::Instance(), nullptr);
  EXPECT_NE(GetScene().FindComponent<AdManager>(true), nullptr);
}

// Characters and spots are parallel lists: index i in one belongs to index i in the other. That is
// why the sizes are compared with a fatal check before the loop indexes both.
TEST_F(SoccerSceneTest, BothTeamsAreFullPuppetCharactersOnTheirOwnHalves) {
  struct Team {
    const char* name;
    const std::vector<Ref<CharacterThirdPerson>>* characters;
    const std::vector<Ref<SceneObject>>* spots;
    float half;  // the sign of z on the team's own half
  };
  // Shared by both teams, so a character listed twice, in one team or across the two, leaves five
  // entries where six are expected.
  std::set<const CharacterThirdPerson*> everyone;
  for (const Team& team : {Team{"red", &manager->redTeam, &manager->initialTransformRedTeam, -1.0f},
                           Team{"blue", &manager->blueTeam, &manager->initialTransformBlueTeam, 1.0f}}) {
    SCOPED_TRACE(team.name);
    ASSERT_EQ(team.characters->size(), static_cast<std::size_t>(kSoccerTeamSize));
    ASSERT_EQ(team.spots->size(), team.characters->size());
    for (std::size_t i = 0; i < team.characters->size(); ++i) {
      SCOPED_TRACE(i);
      CharacterThirdPerson* character = (*team.characters)[i].Get();
      ASSERT_NE(character, nullptr);
      everyone.insert(character);
      const CharacterRig* parts = CharacterRig::Of(character->Object());
      ASSERT_NE(parts, nullptr);
      EXPECT_NE(parts->Behaviour(), nullptr);
      EXPECT_NE(parts->GetPuppet(), nullptr);
      EXPECT_NE(parts->RootMuscle(), nullptr);
      EXPECT_NE(parts->ModelAnimator(), nullptr);
      EXPECT_EQ(parts->Character(), character);
      const SceneObject* spot = (*team.spots)[i].Get();
      ASSERT_NE(spot, nullptr);
      // Strictly greater, so a spot on the halfway line at z = 0 belongs to neither half and fails
      // for both teams.
      EXPECT_GT(team.half * spot->Position().z, 0.0f);
      EXPECT_TRUE(OnSoccerPitch(spot->Position()));
    }
  }
  EXPECT_EQ(everyone.size(), 2u * kSoccerTeamSize) << "six different characters";
  // Red is the player's side. Its half has the same sign of z as mySideGoal, and its first
  // character is the one the camera rig hangs from.
  EXPECT_EQ(manager->redTeam.front().Get(), manager->CharacterSelected());
}

TEST_F(SoccerSceneTest, TheStartControlStartsTheMatch) {
  auto* page = GetScene().FindComponent<SoccerStartPage>(true);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->PlayButton.Get(), nullptr);
  // Longer than the 191 steps that take the match from the click to play further down, so a match
  // that started by itself would already show here.
  Step(240);
  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Idle) << "nothing starts untouched";
  page->PlayButton->Click();
  Step();
  EXPECT_FALSE(page->Object().ActiveSelf());
  // The countdown's 3 s, then play.
  Step(170);
  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Idle);
  // After the click the match is still idle at step 171 and has to be playing by step 191, so the
  // countdown must end within these 20 steps.
  Step(20);
  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Playing);
  EXPECT_TRUE(manager->soccerBall->ActiveSelf());
}

// The scores add up over the cases, so their order matters: the first goal makes it 1 to 0 and the
// second 1 to 1.
TEST_F(SoccerSceneTest, ABallInEitherGoalScoresForTheSideAttackingIt) {
  KickOff();
  struct Case {
    const char* name;
    SceneObject* goal;
    int mine;
    int theirs;
  };
  for (const Case& c : {Case{"their goal", manager->theirSideGoal.Get(), 1, 0},
                        Case{"my goal", manager->mySideGoal.Get(), 1, 1}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(manager->CurrentGameplayState(), GameplayState::Playing);
    SceneObject& ball = *manager->soccerBall;
    // Without this the ball could keep its speed from play and leave the goal volume before the
    // two steps are over.
    ball.GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
    ball.SetPosition(c.goal->Position());
    Step(2);
    EXPECT_EQ(manager->MyScore(), c.mine);
    EXPECT_EQ(manager->TheirScore(), c.theirs);
    EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Ceremony);
    // The ceremony and the kick-off reset put the ball back on its spot.
    for (int i = 0; i < 300 && manager->CurrentGameplayState() != GameplayState::Playing; ++i) Step();
    // Near and not equal, since play is running again by now and the ball may already have moved a
    // little.
    EXPECT_LT(glm::length(ball.Position() - kSoccerBallSpot), 0.5f);
  }
}

TEST_F(SoccerSceneTest, TheWallsKeepAHardShotOnThePitch) {
  KickOff();
  SceneObject& ball = *manager->soccerBall;
  auto& body = *ball.GetComponent<RigidBody>();
  // Twelve directions are 30 degrees apart. Index 0 shoots along +z at their goal, 3 along +x at a
  // side wall and 6 along -z at my goal, so goal mouths and walls are both tried. With two lifts
  // each that makes 24 shots.
  constexpr int kDirections = 12;
  for (int i = 0; i < kDirections; ++i) {
    for (const float lift : {0.0f, 0.6f}) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kDirections);
      SCOPED_TRACE(std::to_string(i) + (lift > 0.0f ? " lofted" : " along the ground"));
      // The previous shot may have ended with the ball switched off, which is one of the ways out
      // of the loop below.
      ball.SetActive(true);
      ball.SetPosition(kSoccerBallSpot);
      // Spin left over from the last shot would otherwise carry into this one.
      body.SetAngularVelocity(glm::vec3(0.0f));
      // Normalising keeps the speed at 25 with or without lift. With a lift of 0.6 the vector's
      // length is about 1.17, which leaves roughly 21.4 along the ground and 12.9 upwards.
      body.SetVelocity(25.0f * glm::normalize(glm::vec3(std::sin(angle), lift, std::cos(angle))));
      for (int frame = 0; frame < 120 && ball.ActiveSelf(); ++frame) {
        Step();
        // Checked after each step and not only at the end, so a ball that slips through a wall and
        // comes back is still caught, with the frame and place where it happened.
        ASSERT_TRUE(OnSoccerPitch(ball.Position(), 0.05f)) << "frame " << frame << ": (" << ball.Position().x << ", "
                                                          << ball.Position().y << ", " << ball.Position().z << ")";
      }
    }
  }
}

}  // namespace
}  // namespace tumble::test
