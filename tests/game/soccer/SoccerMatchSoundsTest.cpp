/*
 * Checks which sounds a soccer match plays, when, how often and how loudly, by reading the audio
 * system's record of plays instead of listening. SoundedMatch adds audio and the match's sound
 * component to the shared rig. A test brings it to play with KickOff, raises an event, then asks
 * Plays for one sound within a time window. Since windows are in game time, the moment a test
 * reads Now decides which plays it counts.
 */
#include "SoccerMatchRig.h"

#include "game/match/DispatchContactEvent.h"
#include "game/soccer/SoccerMatchSounds.h"

#include "audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

using State = LevelManagerSoccerMode::GameplayState;
// One and a half frames, or 25 ms: one frame for the wait to end on, and half of one so that
// rounding cannot push a play out of the window.
constexpr double kSlack = 1.5 / 60.0;  // a wait in game time ends on the first frame at or after it

/// The soccer rig with the engine's audio recording and the match's sounds beside its manager.
struct SoundedMatch : SoccerMatch {
  // The base has built the manager and the `audio` member already exists when this body runs, so
  // the sounds start with both in place.
  SoundedMatch() { manager->Object().AddComponent<SoccerMatchSounds>().Manager = manager; }

  const std::vector<PlayRecord>& Records() const { return audio.Recorder()->Records(); }
  /// The plays of `sound` that began between `from` and a frame after `to`.
  std::vector<PlayRecord> Plays(SoundId sound, double from, double to) const {
    std::vector<PlayRecord> found;
    for (const PlayRecord& record : Records()) {
      // The tiny margin below `from` keeps a play that began at exactly that time. Records of
      // other kinds are skipped even if they name the same sound.
      if (record.kind == PlayRecord::Kind::Sound && record.sound == sound && record.time >= from - 1e-9 &&
          record.time <= to + kSlack) {
        found.push_back(record);
      }
    }
    return found;
  }
  /// Runs until the inner state is `state` (at most `frames` frames).
  void RunUntil(State state, int frames = 600) {
    // The state is checked before each frame, so nothing runs if it already matches. Reaching the
    // limit, 10 s by default, is not reported, and the caller has to check the state where that
    // matters.
    for (int i = 0; i < frames && manager->CurrentGameplayState() != state; ++i) Frames(1);
  }

  AudioSystem audio{engine};
};

struct SoccerCue {
  const char* name;
  // Must run any frames the sound needs, because the test looks at the records as soon as this
  // returns.
  void (*act)(SoundedMatch& match);  // the event, raised in play
  SoundId sound;
  // Both bounds are inclusive. Equal ones ask for an exact volume.
  float lowest;   // the play's volume, within these
  float highest;
};

// GoogleTest finds this by overload and prints the name in failures; without it the parameter
// would be shown as raw bytes.
void PrintTo(const SoccerCue& cue, std::ostream* out) { *out << cue.name; }

void MyGoal(SoundedMatch& match) { match.BallInto(*match.theirGoal); }
void TheirGoal(SoundedMatch& match) { match.BallInto(*match.myGoal); }
void Kick(SoundedMatch& match) {
  // Raises the touch directly, so no character has to reach the ball. Blue's first slot holds a
  // character from the start, while red's begins as null.
  match.ball->GetComponent<RememberPlayers>()->Touched.Raise(*match.manager->blueTeam.front());
}
/// The ball thrown at a wall at `speed` m/s.
void ThrowAtAWall(SoundedMatch& match, float speed) {
  SceneObject& wall = match.engine.GetScene().CreateObject("Wall");
  wall.SetPosition({6.0f, 1.0f, 0.0f});
  wall.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 20.0f});
  // The wall's near face is at x = 5.5 and the ball's edge at 5.25, a gap of 0.25 m. At 6 m/s that
  // takes about 0.04 s, or 2.5 frames, too short for the ball to drop to the floor first.
  match.ball->SetPosition({5.0f, 0.6f, 0.0f});
  match.ball->GetComponent<RigidBody>()->SetVelocity({speed, 0.0f, 0.0f});
  // Stops at the first bounce heard, so later knocks are not counted, and gives up after one
  // second.
  for (int i = 0; i < 60 && match.Plays(SoundId::WallBounce, 0.0, match.Now()).empty(); ++i) match.Frames(1);
}
void AtAWall(SoundedMatch& match) { ThrowAtAWall(match, 6.0f); }
/// A goal, then the ceremony and the reset, to the next kick-off.
void NextKickOff(SoundedMatch& match) {
  match.BallInto(*match.theirGoal);
  // Gives the goal a frame to take the match out of Playing. Without it RunUntil could find the
  // old Playing state and return at once.
  match.Frames(1);
  match.RunUntil(State::Playing);
}

class SoccerMatchSound : public ::testing::TestWithParam<SoccerCue> {};

TEST_P(SoccerMatchSound, IsHeardAtItsEvent) {
  const SoccerCue& cue = GetParam();
  SoundedMatch match;
  ASSERT_TRUE(match.KickOff());
  // Half a second passes so that the opening whistle lies well before `from`. Otherwise the
  // whistle case could count it along with the one it is waiting for.
  match.Frames(30);
  const double from = match.Now();
  cue.act(match);
  const std::vector<PlayRecord> plays = match.Plays(cue.sound, from, match.Now());
  ASSERT_EQ(plays.size(), 1u) << SoundName(cue.sound) << " between " << from << " and " << match.Now() << " s";
  EXPECT_GE(plays.front().volume, cue.lowest);
  EXPECT_LE(plays.front().volume, cue.highest);
}

// The last argument names each test after its cue, so the names must be unique and hold only
// letters and digits. Both goals sound the horn at full volume, and only the cheer tells them
// apart.
INSTANTIATE_TEST_SUITE_P(
    Events, SoccerMatchSound,
    ::testing::Values(SoccerCue{"MyGoalHorn", &MyGoal, SoundId::GoalHorn, 1.0f, 1.0f},
                      SoccerCue{"MyGoalCheer", &MyGoal, SoundId::CrowdCheer, 1.0f, 1.0f},
                      SoccerCue{"TheirGoalHorn", &TheirGoal, SoundId::GoalHorn, 1.0f, 1.0f},
                      SoccerCue{"TheirGoalFaintCheer", &TheirGoal, SoundId::CrowdCheer, 0.35f, 0.35f},
                      SoccerCue{"Kick", &Kick, SoundId::BallKick, 1.0f, 1.0f},
                      SoccerCue{"WallBounce", &AtAWall, SoundId::WallBounce, 0.2f, 0.5f},
                      SoccerCue{"KickOffWhistle", &NextKickOff, SoundId::StartWhistle, 1.0f, 1.0f}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(SoccerMatchSounds, TheCountdownBeepsEachSecondAndPlayOpensWithOneWhistle) {
  SoundedMatch match;
  // Run here so that KickOff skips its own opening frame and `start` is the moment the match is
  // started.
  match.Frames(1);
  const double start = match.Now();
  ASSERT_TRUE(match.KickOff());
  const std::vector<PlayRecord> beeps = match.Plays(SoundId::CountdownBeep, start, match.Now());
  ASSERT_EQ(beeps.size(), 3u);
  // Three beeps give two gaps, each compared with one second.
  for (std::size_t i = 1; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i].time - beeps[i - 1].time, 1.0, kSlack);
  EXPECT_EQ(match.Plays(SoundId::StartWhistle, start, match.Now()).size(), 1u);
  // A window that opens at the present moment admits only a whistle from the frame on which play
  // began, so one blown during the countdown would fail.
  EXPECT_TRUE(match.Plays(SoundId::StartWhistle, match.Now(), match.Now()).size() == 1u);
}

TEST(SoccerMatchSounds, AHarderThrowKnocksTheWallLouder) {
  float volumes[2] = {0.0f, 0.0f};
  const float speeds[2] = {4.0f, 10.0f};
  for (int i = 0; i < 2; ++i) {
    // A new match for each speed, so the second throw finds neither the first wall nor its
    // recorded bounce.
    SoundedMatch match;
    ASSERT_TRUE(match.KickOff());
    ThrowAtAWall(match, speeds[i]);
    const std::vector<PlayRecord> plays = match.Plays(SoundId::WallBounce, 0.0, match.Now());
    ASSERT_EQ(plays.size(), 1u) << speeds[i] << " m/s";
    volumes[i] = plays.front().volume;
  }
  // The speed grows 2.5 times, and the volume must grow by more than half: a first knock at 0.2
  // needs a second above 0.3.
  EXPECT_GT(volumes[1], volumes[0] * 1.5f);
}

TEST(SoccerMatchSounds, TheFloorUnderTheBallIsNoWall) {
  SoundedMatch match;
  ASSERT_TRUE(match.KickOff());
  match.ball->SetPosition({0.0f, 2.0f, 0.0f});
  // The ball has 1.75 m to fall before its edge meets the floor, under 0.22 s at this speed, so
  // one second of frames surely includes the impact.
  match.ball->GetComponent<RigidBody>()->SetVelocity({0.0f, -8.0f, 0.0f});
  match.Frames(60);
  EXPECT_TRUE(match.Plays(SoundId::WallBounce, 0.0, match.Now()).empty());
}

TEST(SoccerMatchSounds, TheEndRingsTheStingerOfTheScore) {
  struct Case {
    const char* name;
    bool redScores;
    SoundId stinger;
  };
  for (const Case& c : {Case{"win", true, SoundId::WinStinger}, Case{"loss", false, SoundId::LoseStinger}}) {
    SCOPED_TRACE(c.name);
    SoundedMatch match;
    // Set before the kick-off and kept short, so that the match ends within the 12 s allowed
    // below.
    match.manager->ChangeGameDuration(8.0f);
    ASSERT_TRUE(match.KickOff());
    match.BallInto(c.redScores ? *match.theirGoal : *match.myGoal);
    match.Frames(1);
    match.RunUntil(State::Idle, 60 * 12);
    // RunUntil gives up silently, so this separates a match that never ended from a missing
    // stinger.
    ASSERT_EQ(match.manager->CurrentGameplayState(), State::Idle);
    const double end = match.Now();
    match.Frames(60);
    EXPECT_EQ(match.Plays(c.stinger, end, match.Now()).size(), 1u);
    // The other stinger is searched for from time zero, so it may not have sounded at any point in
    // the match.
    EXPECT_TRUE(match.Plays(c.stinger == SoundId::WinStinger ? SoundId::LoseStinger : SoundId::WinStinger, 0.0,
                            match.Now())
                    .empty());
  }
}

}  // namespace
}  // namespace tumble::test
