// A whole chick match headless with the autoplay bot, its sounds recorded by the null backend: each match
// event is heard at its moment, as the table below says.

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"

#include "audio/AudioSystem.h"
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "game/characters/ActionBase.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EatChicks.h"
#include "game/match/EatPlayers.h"
#include "game/match/LevelManager.h"
#include "game/match/MatchSounds.h"
#include "game/match/SmashRanking.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "widgets/Button.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// That is 25 ms: one frame late (16.7 ms) passes, two frames late (33.3 ms) does not.
constexpr double kSlack = 1.5 * kFrame;  // a wait in game time ends on the first frame at or after it

/// The match's events as the test hears them itself, each with the game time it came at.
class EventLog {
public:
  // Keeps a reference to the engine's clock, so the log must not be used once the engine is gone.
  explicit EventLog(Engine& engine) : time(engine.GetTime()) {}

  // Needs the roster in place, since it subscribes to the characters that exist at the call.
  // Anything that happened earlier is missing from the log.
  void Listen(LevelManager& match, Scene& scene) {
    manager = &match;
    match.GameStateChanged.Subscribe<&EventLog::OnState>(*this);
    match.ChickCounterChanged.Subscribe<&EventLog::OnCounters>(*this);
    std::vector<Button*> buttons;
    // Inactive buttons are included, because pages that are hidden now can be shown and tapped
    // later in the match.
    scene.FindComponents(buttons, true);
    for (Button* button : buttons) button->Clicked.Subscribe<&EventLog::OnTap>(*this);
    std::vector<CharacterThirdPerson*> characters;
    for (const auto& [who, control] : match.AllCharactersAndControllers()) characters.push_back(who.Get());
    // The bull is added beside the roster. Each component below is optional, so a character just
    // gets the subscriptions that its components allow.
    characters.push_back(match.Bull.Get());
    for (CharacterThirdPerson* character : characters) {
      if (auto* eater = character->GetComponent<EatChicks>()) eater->EatSomething.Subscribe<&EventLog::OnChick>(*this);
      if (auto* eater = character->GetComponent<EatPlayers>()) eater->EatSomething.Subscribe<&EventLog::OnSmash>(*this);
      if (auto* relay = character->GetComponent<DispatchLostBalanceEvent>()) relay->LostBalance.Subscribe<&EventLog::OnFall>(*this);
      if (auto* action = character->GetComponent<ActionBase>()) action->ActionStarted.Subscribe<&EventLog::OnDash>(*this);
    }
  }

  // Keyed by the event names that the cue table uses. Times are appended as they come, so front()
  // is the first occurrence, and an event that never happened has no key at all.
  std::map<std::string, std::vector<double>> moments;

private:
  void Add(const char* what) { moments[what].push_back(time.GameTime()); }
  void OnState(GameState state) { Add(GameStateName(state)); }
  void OnTap() { Add("tap"); }
  void OnChick(SceneObject&, Eatable&) { Add("chick eaten"); }
  void OnSmash(SceneObject&, Eatable&) { Add("bull eats"); }
  void OnFall(CharacterThirdPerson&) { Add("fall"); }
  void OnDash(ActionBase&) { Add("dash"); }
  // The counters also change while the bull keeps its owner, so only a different owner is logged.
  // The owner starts as null, which makes the first one count as a takeover.
  void OnCounters(const LevelManager::CharacterCounters&) {
    if (manager->CurrentBullOwner() == owner) return;
    owner = manager->CurrentBullOwner();
    Add("bull takeover");
  }

  const Time& time;
  LevelManager* manager = nullptr;
  // Serves for comparison only and is never dereferenced.
  const CharacterThirdPerson* owner = nullptr;
};

struct Cue {
  const char* event;
  SoundId sound;
  double after;  // seconds from the event to its sound
};

void PrintTo(const Cue& cue, std::ostream* out) { *out << cue.event << " -> " << SoundName(cue.sound) << " +" << cue.after; }

/// One headless match, played once for every row of the table.
struct RecordedMatch {
  // The engine and all that hangs on it live only in this constructor, so whatever the tests need
  // is copied into the members before it returns.
  RecordedMatch() {
    Engine engine(EngineOptions{.seed = 2});
    GameSystems systems(engine);
    RegisterContent(engine);
    AutoplayInput autoplay(engine);
    engine.SetInputBackend(&autoplay);
    EXPECT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
    engine.RunFrame(kFrame);  // the manager builds its roster at its first activation
    LevelManager* manager = engine.GetScene().FindComponent<LevelManager>();
    EventLog log(engine);
    log.Listen(*manager, engine.GetScene());
    double endAt = -1.0;
    // Start tap, 3 s of countdown, 90 s of play, and the stinger and music after the end.
    for (int frame = 0; frame < 60 * 110; ++frame) {
      engine.RunFrame(kFrame);
      // Set once, after the frame in which End was logged. Until then it is negative, which keeps
      // the stop condition below from firing.
      if (endAt < 0.0 && log.moments.count("End") > 0) endAt = engine.GetTime().GameTime();
      if (endAt >= 0.0 && engine.GetTime().GameTime() > endAt + MatchSounds::kStingerDelay + MatchSounds::kMusicAfterEnd + 1.0) break;
    }
    SmashRanking ranking;
    RankByCount(manager->SmashCounterTable(), ranking);
    // The result is a win when the roster's first character leads the smash ranking; an empty
    // ranking counts as a loss. It must be worked out here, while the manager still exists.
    won = !ranking.empty() && ranking.front().first == manager->AllCharactersAndControllers().front().first.Get();
    moments = log.moments;
    records = systems.audio.Recorder()->Records();
    // The bot is declared after the engine and so destroyed before it; detaching it leaves the
    // engine no pointer to a dead backend.
    engine.SetInputBackend(nullptr);
    library.MakeAll();
  }

  std::map<std::string, std::vector<double>> moments;
  std::vector<PlayRecord> records;
  bool won = false;
  SoundLibrary library;  // the same sounds and traits as the match's: the build makes them alike
};

// The static is built on the first call, so the tests of one process share a single match and must
// only read it.
const RecordedMatch& Match() {
  static const RecordedMatch match;
  return match;
}

/// Whether `sound` began playing within the slack after `at`.
bool Heard(const std::vector<PlayRecord>& records, PlayRecord::Kind kind, SoundId sound, double at) {
  // A sound due at 10.0 s is accepted up to 10.025 s. The 1e-9 below the lower bound absorbs
  // rounding in the sum of event time and delay.
  for (const PlayRecord& record : records) {
    if (record.kind == kind && record.sound == sound && record.time >= at - 1e-9 && record.time <= at + kSlack) return true;
  }
  return false;
}

/// Whether `sound` had its limit of plays sounding at `at` (each for its length at its own pitch), so that
/// another was rightly dropped.
bool AtItsLimit(const std::vector<PlayRecord>& records, const SoundLibrary& library, SoundId sound, double at) {
  // Pitch shortens a play: a 0.5 s sound begun at 10.0 s with pitch 1.25 ends at 10.4 s, so it
  // counts at 10.3 s and no longer at 10.5 s.
  const double length = library.Buffer(sound).Duration();
  int sounding = 0;
  for (const PlayRecord& record : records) {
    if (record.kind == PlayRecord::Kind::Sound && record.sound == sound && record.time <= at + 1e-9 &&
        record.time + length / record.pitch > at) {
      ++sounding;
    }
  }
  return sounding >= library.Traits(sound).maxAtOnce;
}

class ChickMatchSound : public ::testing::TestWithParam<Cue> {};

// Every occurrence must either be heard on time or fall at a moment when the sound already had its
// full number of plays.
TEST_P(ChickMatchSound, IsHeardAtEachOfItsEvents) {
  const RecordedMatch& match = Match();
  const Cue& cue = GetParam();
  const auto found = match.moments.find(cue.event);
  ASSERT_NE(found, match.moments.end()) << "the match had no " << cue.event;
  int heard = 0;
  for (const double at : found->second) {
    if (Heard(match.records, PlayRecord::Kind::Sound, cue.sound, at + cue.after)) {
      ++heard;
    } else {
      EXPECT_TRUE(AtItsLimit(match.records, match.library, cue.sound, at + cue.after))
          << cue.event << " at " << at << " s: no " << SoundName(cue.sound) << " " << cue.after << " s later";
    }
  }
  // Without this, a cue whose every occurrence was excused by the limit would pass without having
  // been heard once.
  EXPECT_GT(heard, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Events, ChickMatchSound,
    ::testing::Values(Cue{"tap", SoundId::InterfaceTap, 0.0}, Cue{"Countdown", SoundId::CountdownBeep, 0.0},
                      Cue{"Countdown", SoundId::CountdownBeep, 1.0}, Cue{"Countdown", SoundId::CountdownBeep, 2.0},
                      Cue{"GamePlay", SoundId::StartWhistle, 0.0}, Cue{"End", SoundId::StartWhistle, 0.0},
                      Cue{"chick eaten", SoundId::ChickPeep, 0.0}, Cue{"bull takeover", SoundId::BullSnort, 0.0},
                      Cue{"bull eats", SoundId::BullThump, 0.0}, Cue{"fall", SoundId::BodyImpact, 0.0},
                      Cue{"dash", SoundId::Dash, 0.0}),
    [](const auto& entry) {
      // GoogleTest needs unique names made of letters, digits and underscores. The delay tells the
      // three Countdown rows apart as 0, 1 and 2; it is cut to whole seconds, so delays of 0.25
      // and 0.75 for the same event and sound would clash.
      std::string name = std::string(entry.param.event) + "_" + SoundName(entry.param.sound) + "_" +
                         std::to_string(static_cast<int>(entry.param.after));
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

TEST(ChickMatchSound, TheEndRingsTheStingerOfTheResult) {
  const RecordedMatch& match = Match();
  ASSERT_EQ(match.moments.count("End"), 1u);
  const double end = match.moments.at("End").front();
  const SoundId stinger = match.won ? SoundId::WinStinger : SoundId::LoseStinger;
  const SoundId other = match.won ? SoundId::LoseStinger : SoundId::WinStinger;
  EXPECT_TRUE(Heard(match.records, PlayRecord::Kind::Sound, stinger, end + MatchSounds::kStingerDelay));
  // The opposite stinger is ruled out over the whole recording, not just around the end.
  for (const PlayRecord& record : match.records) EXPECT_NE(record.sound, other);
}

TEST(ChickMatchSound, MusicPlaysOnThePagesAndRestsDuringTheMatch) {
  const RecordedMatch& match = Match();
  const double countdown = match.moments.at("Countdown").front();
  const double end = match.moments.at("End").front();
  std::vector<const PlayRecord*> music;
  for (const PlayRecord& record : match.records) {
    if (record.kind != PlayRecord::Kind::Sound) music.push_back(&record);
  }
  // Exactly one start, one stop and one restart: a track started twice or stopped again at the end
  // would change the count.
  ASSERT_EQ(music.size(), 3u);
  EXPECT_EQ(music[0]->kind, PlayRecord::Kind::MusicStart);
  EXPECT_LT(music[0]->time, countdown);
  EXPECT_EQ(music[1]->kind, PlayRecord::Kind::MusicStop);
  // The stop belongs to the very frame that enters the countdown, hence the tight tolerance; the
  // restart below ends a wait and gets the frame slack.
  EXPECT_NEAR(music[1]->time, countdown, 1e-9);
  EXPECT_EQ(music[2]->kind, PlayRecord::Kind::MusicStart);
  EXPECT_NEAR(music[2]->time, end + MatchSounds::kStingerDelay + MatchSounds::kMusicAfterEnd, kSlack);
}

TEST(ChickMatchSound, PlaysNoSoundOfTheOtherMatch) {
  // Goes through every record, music entries included, so a stray cue fails even when it is far
  // from any logged event.
  for (const PlayRecord& record : Match().records) {
    EXPECT_NE(record.sound, SoundId::GoalHorn);
    EXPECT_NE(record.sound, SoundId::BallKick);
    EXPECT_NE(record.sound, SoundId::WallBounce);
  }
}

}  // namespace
}  // namespace tumble::test
