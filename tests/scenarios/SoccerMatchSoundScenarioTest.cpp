// A whole soccer match headless with the autoplay bot, its sounds recorded by the null backend: each match
// event is heard at its moment, as the table below says.

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"

#include "audio/AudioSystem.h"
#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/RememberPlayers.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSlack = 1.5 * kFrame;

/// The soccer match's events as the test hears them itself, each with the game time it came at.
class SoccerEventLog {
public:
  explicit SoccerEventLog(Engine& engine) : time(engine.GetTime()) {}

  void Listen(LevelManagerSoccerMode& match) {
    match.GameStateChanged.Subscribe<&SoccerEventLog::OnState>(*this);
    match.GamePlayStateChanged.Subscribe<&SoccerEventLog::OnInner>(*this);
    match.MyScoreChanged.Subscribe<&SoccerEventLog::OnGoal>(*this);
    match.TheirScoreChanged.Subscribe<&SoccerEventLog::OnGoal>(*this);
    if (SceneObject* ball = match.soccerBall.Get()) {
      if (auto* touches = ball->GetComponent<RememberPlayers>()) touches->Touched.Subscribe<&SoccerEventLog::OnTouch>(*this);
    }
  }

  std::map<std::string, std::vector<double>> moments;

private:
  void Add(const char* what) { moments[what].push_back(time.GameTime()); }
  void OnState(GameState state) { Add(GameStateName(state)); }
  void OnInner(LevelManagerSoccerMode::GameplayState state) {
    if (state == LevelManagerSoccerMode::GameplayState::Playing) Add("kick-off");
  }
  void OnGoal(SceneObject&, std::int32_t) { Add("goal"); }
  void OnTouch(CharacterThirdPerson&) { Add("ball touched"); }

  const Time& time;
};

struct Cue {
  const char* event;
  SoundId sound;
};

void PrintTo(const Cue& cue, std::ostream* out) { *out << cue.event << " -> " << SoundName(cue.sound); }

struct RecordedSoccerMatch {
  RecordedSoccerMatch() {
    Engine engine(EngineOptions{.seed = 2});  // its store in memory: a first run
    GameSystems systems(engine);
    RegisterContent(engine);
    AutoplayInput autoplay(engine);
    engine.SetInputBackend(&autoplay);
    EXPECT_TRUE(engine.LoadSceneNow(std::string(kSoccerSceneName)));
    engine.RunFrame(kFrame);
    auto* manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>();
    EXPECT_NE(manager, nullptr);
    SoccerEventLog log(engine);
    if (manager != nullptr) log.Listen(*manager);
    for (int frame = 0; frame < 60 * 90 && log.moments.count("End") == 0; ++frame) engine.RunFrame(kFrame);
    moments = log.moments;
    records = systems.audio.Recorder()->Records();
    engine.SetInputBackend(nullptr);
  }

  std::map<std::string, std::vector<double>> moments;
  std::vector<PlayRecord> records;
};

const RecordedSoccerMatch& Match() {
  static const RecordedSoccerMatch match;
  return match;
}

bool Heard(const std::vector<PlayRecord>& records, SoundId sound, double at) {
  for (const PlayRecord& record : records) {
    if (record.kind == PlayRecord::Kind::Sound && record.sound == sound && record.time >= at - 1e-9 &&
        record.time <= at + kSlack) {
      return true;
    }
  }
  return false;
}

// Every moment of the event has its sound, except a kick while the kick sound is at its limit of plays
// (touches come in bursts as a crowd pushes the ball): of those most are heard. One match serves the whole
// table (ctest runs each test in a process of its own).
TEST(SoccerMatchSound, IsHeardAtEachOfItsEvents) {
  const Cue cues[] = {{"Countdown", SoundId::CountdownBeep}, {"kick-off", SoundId::StartWhistle},
                      {"goal", SoundId::GoalHorn},           {"goal", SoundId::CrowdCheer},
                      {"ball touched", SoundId::BallKick},   {"End", SoundId::StartWhistle}};
  const RecordedSoccerMatch& match = Match();
  for (const Cue& cue : cues) {
    SCOPED_TRACE(::testing::PrintToString(cue));
    const auto found = match.moments.find(cue.event);
    ASSERT_NE(found, match.moments.end()) << "the match had no " << cue.event;
    int heard = 0;
    for (const double at : found->second) heard += Heard(match.records, cue.sound, at) ? 1 : 0;
    const auto all = static_cast<int>(found->second.size());
    if (cue.sound == SoundId::BallKick) {
      EXPECT_GT(heard, all / 2) << heard << " of " << all;
    } else {
      EXPECT_EQ(heard, all);
    }
  }
  EXPECT_FALSE(match.records.empty());
  for (const PlayRecord& record : match.records) {
    EXPECT_NE(record.sound, SoundId::ChickPeep) << "no sound of the chick match";
    EXPECT_NE(record.sound, SoundId::BullSnort);
    EXPECT_NE(record.sound, SoundId::BullThump);
  }
}

}  // namespace
}  // namespace tumble::test
