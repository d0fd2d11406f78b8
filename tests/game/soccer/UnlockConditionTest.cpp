/*
 * Checks the rules that decide whether a character or ball is open, and the catalogue look-ups
 * that turn a saved id into an entry. One table drives every kind of condition through the base
 * class: each row makes a condition, changes the save data, clock or settings, and compares
 * progress, result and text. The fixture supplies these three sources, which all rows share and
 * which are therefore reset before each one. The catalogue test stands apart and needs no save
 * data.
 */
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/soccer/UnlockCondition.h"
#include "game/soccer/UnlockConditionAlwaysTrue.h"
#include "game/soccer/UnlockConditionFutureUpdate.h"
#include "game/soccer/UnlockConditionPlayDays.h"
#include "game/soccer/UnlockConditionWatchAd.h"
#include "game/soccer/UnlockConditionWinGames.h"

#include "engine/Engine.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

namespace tumble {
namespace {

using namespace std::chrono_literals;

const UtcClock::TimePoint kFirstPlay = UtcClock::TimePoint(std::chrono::seconds(1577836800));  // 2020-01-01

/// A scene with the save data, its first play recorded at kFirstPlay.
class ConditionTest : public ::testing::Test {
public:
  ConditionTest() {
    engine.Clock().Set(kFirstPlay);
    // Play days are counted from this timestamp, so the clock must be set before it is taken.
    save.RecordDailyRewardClaimed();
  }

  template <class C>
  C& Make() {
    // Each call adds another object to the same scene, and conditions from earlier rows stay
    // there. Only the returned reference tells them apart.
    return engine.GetScene().CreateObject("Condition").AddComponent<C>();
  }

  Engine engine;
  // Needs the engine above it to be built first, since it is created in that engine's scene.
  SoccerModeSaveData& save = engine.GetScene().CreateObject("SaveData").AddComponent<SoccerModeSaveData>();
};

// Every kind, asked through the base as the catalogue does: progress, whether it is met, and what it says.
TEST_F(ConditionTest, EachKindAnswersThroughTheBase) {
  struct Case {
    const char* name;
    // Returns the component that lives in the scene. The lambdas spell out their return type
    // because a deduced one would be a value and not a reference.
    std::function<UnlockCondition&(ConditionTest&)> make;
    // Runs after `make`, so it acts on a condition that already exists.
    std::function<void(ConditionTest&)> before;  // what has happened since the first play
    float progress;
    bool met;
    const char* description;
  };
  const auto nothing = [](ConditionTest&) {};
  // Progress is the share reached, capped at 1 but not at 0: 18 hours are 0.75 days, and 0.75 / 3
  // = 0.25; seven days of one give 1; a clock one day back gives -1. Wins go the same way, 3 / 10
  // = 0.3 and 12 of 10 gives 1. A goal of zero counts as met at once, with no division by zero.
  // For the ad only the presence of a value under the item's own key matters, so -7 is as good as
  // 1.
  const Case cases[] = {
      {"always", [](ConditionTest& t) -> UnlockCondition& { return t.Make<UnlockConditionAlwaysTrue>(); }, nothing, 1.0f,
       true, ""},
      {"future update", [](ConditionTest& t) -> UnlockCondition& { return t.Make<UnlockConditionFutureUpdate>(); },
       nothing, 0.0f, false, "MORE COMING IN NEXT UPDATE!"},
      {"one day, on the first day",
       [](ConditionTest& t) -> UnlockCondition& { return t.Make<UnlockConditionPlayDays>(); }, nothing, 0.0f, false,
       "PLAY DAYS: 1"},
      {"three days, after 18 hours",
       [](ConditionTest& t) -> UnlockCondition& { auto& c = t.Make<UnlockConditionPlayDays>(); c.days = 3; return c; },
       [](ConditionTest& t) { t.engine.Clock().Advance(18h); }, 0.25f, false, "PLAY DAYS: 3"},
      {"one day, a day later", [](ConditionTest& t) -> UnlockCondition& { return t.Make<UnlockConditionPlayDays>(); },
       [](ConditionTest& t) { t.engine.Clock().Advance(24h); }, 1.0f, true, "PLAY DAYS: 1"},
      {"one day, a week later", [](ConditionTest& t) -> UnlockCondition& { return t.Make<UnlockConditionPlayDays>(); },
       [](ConditionTest& t) { t.engine.Clock().Advance(24h * 7); }, 1.0f, true, "PLAY DAYS: 1"},
      {"zero days: at once",
       [](ConditionTest& t) -> UnlockCondition& { auto& c = t.Make<UnlockConditionPlayDays>(); c.days = 0; return c; },
       nothing, 1.0f, true, "PLAY DAYS: 0"},
      {"the clock set back a day",
       [](ConditionTest& t) -> UnlockCondition& { return t.Make<UnlockConditionPlayDays>(); },
       [](ConditionTest& t) { t.engine.Clock().Set(kFirstPlay - 24h); }, -1.0f, false, "PLAY DAYS: 1"},
      {"three wins of ten", [](ConditionTest& t) -> UnlockCondition& { return t.Make<UnlockConditionWinGames>(); },
       [](ConditionTest& t) { for (int i = 0; i < 3; ++i) t.save.RecordGameSessionEnd(true, false); }, 0.3f, false,
       "WIN 10 GAMES"},
      {"twelve wins of ten", [](ConditionTest& t) -> UnlockCondition& { return t.Make<UnlockConditionWinGames>(); },
       [](ConditionTest& t) { for (int i = 0; i < 12; ++i) t.save.RecordGameSessionEnd(true, false); }, 1.0f, true,
       "WIN 10 GAMES"},
      {"zero wins needed",
       [](ConditionTest& t) -> UnlockCondition& { auto& c = t.Make<UnlockConditionWinGames>(); c.winCount = 0; return c; },
       nothing, 1.0f, true, "WIN 0 GAMES"},
      {"no ad watched",
       [](ConditionTest& t) -> UnlockCondition& { auto& c = t.Make<UnlockConditionWatchAd>(); c.LinkedID = "4"; return c; },
       nothing, 0.0f, false, ""},
      {"the ad watched, whatever is stored",
       [](ConditionTest& t) -> UnlockCondition& { auto& c = t.Make<UnlockConditionWatchAd>(); c.LinkedID = "4"; return c; },
       [](ConditionTest& t) { t.engine.Settings().SetInt("4AdWatched", -7); }, 1.0f, true, ""},
      {"another item's ad",
       [](ConditionTest& t) -> UnlockCondition& { auto& c = t.Make<UnlockConditionWatchAd>(); c.LinkedID = "4"; return c; },
       [](ConditionTest& t) { t.engine.Settings().SetInt("5AdWatched", 1); }, 0.0f, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the wins of one row would carry into the next, and a watched ad would stay
    // watched.
    engine.Settings().DeleteAll();
    engine.Clock().Set(kFirstPlay);
    // Clearing the settings removed the timestamp too. It is taken again only after the clock is
    // back at the first play, or the day counts would start from the previous row's time.
    save.RecordDailyRewardClaimed();
    UnlockCondition& condition = c.make(*this);
    // The events come after the condition is created, so a condition that worked out its progress
    // once at creation would fail the rows where something happens.
    c.before(*this);
    // Compared with a margin because shares such as 3 / 10 have no exact float form.
    EXPECT_NEAR(condition.GetProgress(), c.progress, 1e-4f);
    EXPECT_EQ(condition.IsConditionMet(), c.met);
    EXPECT_EQ(condition.GetDescription(), c.description);
  }
}

TEST(SoccerModeDataTest, LookUpsFindTheFirstEntryWithTheIdAndFallBackToTheFirstEntry) {
  Engine engine;
  auto& catalogue = engine.GetScene().CreateObject("Catalogue").AddComponent<SoccerModeData>();
  EXPECT_EQ(SoccerModeData::Instance(), &catalogue);
  // The first entry has the higher id, so falling back to the first entry cannot be confused with
  // picking the lowest id.
  catalogue.AvailableCharacters = {SoccerModeData::CharacterData({.id = 7, .prefabPath = "A"}),
                                   SoccerModeData::CharacterData({.id = 2, .prefabPath = "B"})};
  // Two balls share id 3 and differ in path and mass, which shows which of them a look-up returns.
  // The later one can never be reached by its id.
  catalogue.AvailalbleBalls = {SoccerModeData::BallData({.id = 1, .prefabPath = "Plain"}),
                               SoccerModeData::BallData({.id = 3, .mass = 2.0f, .prefabPath = "Heavy"}),
                               SoccerModeData::BallData({.id = 3, .prefabPath = "Shadowed"})};
  EXPECT_EQ(catalogue.FindCharacterData(-1).PrefabPath(), "A") << "a first run's saved -1";
  EXPECT_EQ(catalogue.FindCharacterData(2).PrefabPath(), "B");
  // An id that is not in the list gives the same answer as -1, so a look-up in a filled catalogue
  // always yields an entry.
  EXPECT_EQ(catalogue.FindCharacterData(99).PrefabPath(), "A");
  EXPECT_EQ(catalogue.FindBallData(3).PrefabPath(), "Heavy") << "of two with one id, the earlier";
  EXPECT_EQ(catalogue.FindBallData(3).Mass(), 2.0f);
  // An empty definition shows the physical values a ball gets when its entry leaves them out, as
  // the second ball in the list above does not for its mass.
  const SoccerModeData::BallData plain(SoccerModeData::BallData::Definition{});
  EXPECT_EQ(plain.Mass(), 0.5f);
  EXPECT_EQ(plain.Drag(), 0.5f);
  EXPECT_EQ(plain.AngularDrag(), 0.2f);
}

}  // namespace
}  // namespace tumble
