/*
 * Pins down what the soccer save data writes to the settings store and how it reads values back,
 * including missing, malformed and extreme ones. Tests go in both directions: they call the save
 * data and inspect the raw keys, or plant raw values and ask the save data. Each test has its own
 * engine with a clock set by hand, so time spans are exact. Key names and number formats matter
 * here because a changed one would no longer find what players have already stored.
 */
#include "game/soccer/SoccerModeSaveData.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tumble {
namespace {

using namespace std::chrono_literals;

// 2020-01-01 00:00:00 UTC.
const UtcClock::TimePoint kNewYear2020 = UtcClock::TimePoint(std::chrono::seconds(1577836800));

class SoccerModeSaveDataTest : public ::testing::Test {
protected:
  SoccerModeSaveDataTest() { engine.Clock().Set(kNewYear2020); }

  SettingsStore& Store() { return engine.Settings(); }

  Engine engine;
  // Declared after the engine because its initialiser creates the component in the engine's scene.
  SoccerModeSaveData& save = engine.GetScene().CreateObject("SaveData").AddComponent<SoccerModeSaveData>();
};

TEST_F(SoccerModeSaveDataTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(SoccerModeSaveData::Instance(), &save);
  EXPECT_FALSE(save.IsTutorialDone());
  // -1 stands for no choice yet, which leaves 0 free as a real id.
  EXPECT_EQ(save.GetSelectedCharacterID(), -1);
  EXPECT_EQ(save.GetSelectedBallID(), -1);
  for (int id : {-1, 0, 3, 12}) {
    EXPECT_FALSE(save.IsCharacterViewed(id)) << id;
    EXPECT_FALSE(save.IsBallViewed(id)) << id;
  }
  EXPECT_EQ(save.GetWins() + save.GetLoses() + save.GetTotalPlayed() + save.GetDraws(), 0);
  EXPECT_EQ(save.GetCoins() + save.GetGems(), 0);
  EXPECT_FALSE(save.DidDailyRewardClaimedBefore());
  // With no timestamp stored the span is zero, so it alone cannot tell a first run from a claim
  // made this instant. DidDailyRewardClaimedBefore answers that.
  EXPECT_EQ(save.GetTimeSpanSinceLastClaimed(), SaveTicks::zero());
  EXPECT_EQ(save.GetTimeSpanSinceLastPlayed(), SaveTicks::zero());
}

TEST_F(SoccerModeSaveDataTest, MatchResultsCountAsSpecified) {
  struct Case {
    bool win;
    bool lose;
    int wins, loses, played;
  };
  // Applied in turn; the counts are the running totals.
  const Case cases[] = {
      {true, false, 1, 0, 1},   // a win
      {false, true, 1, 1, 2},   // a loss
      {false, false, 1, 1, 3},  // a draw: only the total grows
      {true, true, 2, 1, 4},    // both flags: a win only
  };
  // The rows build on each other and cannot be reordered. Draws are what is left of the total:
  // after the last row 4 - 2 - 1 = 1, the single draw of row three.
  for (const Case& c : cases) {
    save.RecordGameSessionEnd(c.win, c.lose);
    EXPECT_EQ(save.GetWins(), c.wins);
    EXPECT_EQ(save.GetLoses(), c.loses);
    EXPECT_EQ(save.GetTotalPlayed(), c.played);
    EXPECT_EQ(save.GetDraws(), c.played - c.wins - c.loses);
  }
  // Starts have a counter of their own: two starts leave TotalPlayed at 4.
  save.RecordGameSessionStart();
  save.RecordGameSessionStart();
  EXPECT_EQ(Store().GetInt("TotalStarted"), 2);
  EXPECT_EQ(Store().GetInt("Wins"), 2);
  EXPECT_EQ(Store().GetInt("Loses"), 1);
  EXPECT_EQ(Store().GetInt("TotalPlayed"), 4);
}

TEST_F(SoccerModeSaveDataTest, KeysAreFormedFromDecimalIds) {
  save.CharacterViewed(3);
  save.BallViewed(12);
  save.CharacterViewed(-4);
  save.SetSelectedCharacterID(7);
  save.SetSelectedBallID(0);
  save.RecordTutorialDone();
  EXPECT_EQ(Store().GetInt("CharacterViewed3"), 1);
  EXPECT_EQ(Store().GetInt("BallViewed12"), 1);
  // The sign is part of the key, so ids 4 and -4 do not share a flag.
  EXPECT_EQ(Store().GetInt("CharacterViewed-4"), 1);
  EXPECT_EQ(Store().GetInt("SelectedCharacter"), 7);
  EXPECT_EQ(Store().GetInt("SelectedBall"), 0);
  EXPECT_EQ(Store().GetInt("TutorialDone"), 1);
  EXPECT_TRUE(save.IsTutorialDone());
  // Here the id comes before the word, the reverse of the viewed keys.
  EXPECT_EQ(SoccerModeSaveData::AdWatchedKey(3), "3AdWatched");
  EXPECT_EQ(SoccerModeSaveData::AdWatchedKey(-2), "-2AdWatched");
  // Character and ball ids are separate spaces for the seen flags.
  EXPECT_TRUE(save.IsCharacterViewed(3));
  EXPECT_FALSE(save.IsBallViewed(3));
}

TEST_F(SoccerModeSaveDataTest, AnyStoredViewedValueButMinusOneCountsAsSeen) {
  // The flag is compared with -1, the reading for an absent key, and not with zero. A stored 0
  // therefore counts as seen, and a stored -1 looks as if nothing was ever written.
  const struct {
    int stored;
    bool seen;
  } cases[] = {{-1, false}, {0, true}, {1, true}, {-2, true}, {2147483647, true}};
  for (const auto& c : cases) {
    Store().SetInt("CharacterViewed5", c.stored);
    Store().SetInt("BallViewed5", c.stored);
    EXPECT_EQ(save.IsCharacterViewed(5), c.seen) << c.stored;
    EXPECT_EQ(save.IsBallViewed(5), c.seen) << c.stored;
  }
}

TEST_F(SoccerModeSaveDataTest, TimestampsAreStoredAsUtcTicksAndMeasuredFrom) {
  save.RecordDailyRewardClaimed();
  save.RecordAppOpen();
  // The number is a marker plus a tick count: 4611686018427387904 + 637134336000000000. The second
  // part is the clock's time in units of 100 ns since the start of year 1.
  EXPECT_EQ(Store().GetString("DailyRewardTimestamp"), "5248820354427387904");
  EXPECT_EQ(Store().GetString("AppTimestamp"), "5248820354427387904");
  EXPECT_TRUE(save.DidDailyRewardClaimedBefore());

  // The extra 250 ms shows that fractions of a second survive storage: the span is 2592002500000
  // ticks.
  engine.Clock().Advance(std::chrono::hours(72) + 250ms);
  EXPECT_EQ(save.GetTimeSpanSinceLastClaimed(), std::chrono::duration_cast<SaveTicks>(std::chrono::hours(72) + 250ms));
  // Overwrites the earlier app timestamp, so the next span is one second and not 72 hours and
  // more.
  save.RecordAppOpen();
  engine.Clock().Advance(1s);
  EXPECT_EQ(save.GetTimeSpanSinceLastPlayed(), std::chrono::duration_cast<SaveTicks>(1s));
}

TEST_F(SoccerModeSaveDataTest, AnUnreadableTimestampReadsAsNow) {
  // The text has to be a decimal number from end to end: a second number after a space or a
  // hexadecimal prefix spoils it. Falling back to the present gives a zero span.
  for (const char* stored : {"", "not a number", "12 34", "0x10"}) {
    Store().SetString("DailyRewardTimestamp", stored);
    EXPECT_EQ(save.GetTimeSpanSinceLastClaimed(), SaveTicks::zero()) << stored;
  }
  Store().SetString("DailyRewardTimestamp", "");
  EXPECT_FALSE(save.DidDailyRewardClaimedBefore());
  Store().SetString("DailyRewardTimestamp", "garbage");
  EXPECT_TRUE(save.DidDailyRewardClaimedBefore());  // present and not empty, whatever it says
  Store().SetInt("DailyRewardTimestamp", 5);        // another kind of value reads as absent
  EXPECT_FALSE(save.DidDailyRewardClaimedBefore());
}

TEST_F(SoccerModeSaveDataTest, SpansToAnyStoredTimeAreExact) {
  // Year 1 and a time after now are both readable; the span is plain tick arithmetic.
  const std::int64_t now = TicksFromTime(kNewYear2020);
  // The marker alone, so the span from it is the whole tick count of the present.
  Store().SetString("DailyRewardTimestamp", "4611686018427387904");  // tick 0 with the UTC marker
  EXPECT_EQ(save.GetTimeSpanSinceLastClaimed().count(), now);
  // Ten ticks ahead of the clock gives -10. Spans are not cut off at zero, so callers must be
  // ready for negative ones.
  Store().SetString("AppTimestamp", std::to_string(kUtcKindMarker + now + 10));
  EXPECT_EQ(save.GetTimeSpanSinceLastPlayed().count(), -10);
}

TEST_F(SoccerModeSaveDataTest, BalancesAddAndStoredCountersAreUsedAsRead) {
  save.EarnCoins(5);
  // A negative amount takes coins away: 5 - 2 = 3.
  save.EarnCoins(-2);
  save.EarnGems(8);
  EXPECT_EQ(save.GetCoins(), 3);
  EXPECT_EQ(save.GetGems(), 8);

  Store().SetInt("Wins", -7);
  // Counters are not checked for sense on reading, so a negative stored count comes back as it is.
  EXPECT_EQ(save.GetWins(), -7);
  Store().SetInt("TotalCoins", 2147483647);
  save.EarnCoins(1);  // saturates instead of wrapping round to a negative balance
  EXPECT_EQ(save.GetCoins(), 2147483647);
}

TEST(SoccerModeSaveDataInstance, IsUsableBeforeAnyCreationHookOfItsScene) {
  // A component created earlier in the same build calls the save data from its creation hook.
  struct EarlyCaller : Component {
    bool sawSaveData = false;
    // The null check comes first, so a missing instance gives false and not a crash. The second
    // call shows that the instance can also read its settings.
    void OnCreation() override { sawSaveData = SoccerModeSaveData::Instance() != nullptr && !SoccerModeSaveData::Instance()->IsTutorialDone(); }
  };
  Engine engine;
  engine.RegisterScene("Soccer", [](Scene& scene) {
    // The order is the point of the test: with SaveData created first, it would pass even if the
    // instance were only set in the save data's own creation hook.
    scene.CreateObject("Manager").AddComponent<EarlyCaller>();
    scene.CreateObject("SaveData").AddComponent<SoccerModeSaveData>();
  });
  ASSERT_TRUE(engine.LoadSceneNow("Soccer"));
  EXPECT_TRUE(engine.GetScene().FindObject("Manager")->GetComponent<EarlyCaller>()->sawSaveData);
}

}  // namespace
}  // namespace tumble
