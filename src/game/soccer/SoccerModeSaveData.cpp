/*
 * Maps the player's progress to keys in the engine's settings store. Counters and balances grow
 * through Add, which takes a missing key as 0 and clamps the sum to the int range. The two times
 * are stored as text and read back as ticks, with the current time standing in for a missing or
 * unreadable one, so that the span since then comes out as zero.
 */
#include "game/soccer/SoccerModeSaveData.h"

#include "engine/Engine.h"

#include <limits>

namespace tumble {

namespace {

// These names are the saved format: after a rename, values already stored under the old key are no
// longer found and reads return their defaults.
constexpr const char* kTutorialDone = "TutorialDone";
constexpr const char* kWins = "Wins";
constexpr const char* kLoses = "Loses";
constexpr const char* kTotalPlayed = "TotalPlayed";
constexpr const char* kTotalStarted = "TotalStarted";
constexpr const char* kDailyRewardTimestamp = "DailyRewardTimestamp";
constexpr const char* kAppTimestamp = "AppTimestamp";
constexpr const char* kSelectedCharacter = "SelectedCharacter";
constexpr const char* kSelectedBall = "SelectedBall";
constexpr const char* kTotalCoins = "TotalCoins";
constexpr const char* kTotalGems = "TotalGems";

std::string CharacterViewedKey(int id) { return "CharacterViewed" + std::to_string(id); }
std::string BallViewedKey(int id) { return "BallViewed" + std::to_string(id); }

// Stored counters are used as read, however large; sums saturate instead of overflowing.
int ClampToInt(long long value) {
  // Callers compute in long long, where sums of a few ints fit: 2147483647 + 1 arrives as
  // 2147483648 and is stored as 2147483647.
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

SettingsStore& SoccerModeSaveData::Store() const { return GetEngine().Settings(); }

UtcClock& SoccerModeSaveData::Clock() const { return GetEngine().Clock(); }

// Reads, adds and writes back. A negative amount subtracts, with the int minimum as the only
// floor.
void SoccerModeSaveData::Add(const char* key, int amount) {
  Store().SetInt(key, ClampToInt(static_cast<long long>(Store().GetInt(key, 0)) + amount));
}

bool SoccerModeSaveData::IsTutorialDone() const { return Store().GetInt(kTutorialDone, 0) != 0; }

void SoccerModeSaveData::RecordTutorialDone() { Store().SetInt(kTutorialDone, 1); }

int SoccerModeSaveData::GetWins() const { return Store().GetInt(kWins, 0); }

int SoccerModeSaveData::GetLoses() const { return Store().GetInt(kLoses, 0); }

int SoccerModeSaveData::GetTotalPlayed() const { return Store().GetInt(kTotalPlayed, 0); }

// Draws are derived, not stored: 10 played, 5 won and 3 lost give 2. The first operand is widened
// so that the whole subtraction runs in long long.
int SoccerModeSaveData::GetDraws() const {
  return ClampToInt(static_cast<long long>(GetTotalPlayed()) - GetWins() - GetLoses());
}

void SoccerModeSaveData::RecordGameSessionStart() { Add(kTotalStarted, 1); }

// A draw is a call with both flags false: only the total grows, and GetDraws relies on that.
void SoccerModeSaveData::RecordGameSessionEnd(bool win, bool lose) {
  if (win) {
    Add(kWins, 1);
  } else if (lose) {
    Add(kLoses, 1);
  }
  Add(kTotalPlayed, 1);
}

void SoccerModeSaveData::RecordDailyRewardClaimed() {
  Store().SetString(kDailyRewardTimestamp, FormatSaveTimestamp(Clock().Now()));
}

// Tests for presence only, so text that cannot be parsed still counts as claimed, although the
// time span then reads zero.
bool SoccerModeSaveData::DidDailyRewardClaimedBefore() const {
  const auto stored = Store().FindString(kDailyRewardTimestamp);
  return stored && !stored->empty();
}

// The fallback covers both a missing key and text that does not parse.
std::int64_t SoccerModeSaveData::StoredTicksOr(const char* key, std::int64_t fallback) const {
  const auto stored = Store().FindString(key);
  if (!stored) return fallback;
  return ParseSaveTimestampTicks(*stored).value_or(fallback);
}

std::int64_t SoccerModeSaveData::GetLastTimeClaimed(std::int64_t nowTicks) const {
  return StoredTicksOr(kDailyRewardTimestamp, nowTicks);
}

std::int64_t SoccerModeSaveData::GetLastTimePlayed(std::int64_t nowTicks) const {
  return StoredTicksOr(kAppTimestamp, nowTicks);
}

SaveTicks SoccerModeSaveData::GetTimeSpanSinceLastClaimed() const {
  // The clock is read once and the same value serves as the fallback, so a missing time gives
  // exactly now - now = 0. A stored time later than now gives a negative span.
  const std::int64_t now = TicksFromTime(Clock().Now());
  return SaveTicks(now - GetLastTimeClaimed(now));
}

// Overwrites the time GetTimeSpanSinceLastPlayed measures from, so a caller that wants the span
// since the previous open must ask for it before this call.
void SoccerModeSaveData::RecordAppOpen() { Store().SetString(kAppTimestamp, FormatSaveTimestamp(Clock().Now())); }

SaveTicks SoccerModeSaveData::GetTimeSpanSinceLastPlayed() const {
  const std::int64_t now = TicksFromTime(Clock().Now());
  return SaveTicks(now - GetLastTimePlayed(now));
}

// The -1 for no choice matches the catalogue's lookup, which falls back to entry 0 for an id it
// does not have.
int SoccerModeSaveData::GetSelectedCharacterID() const { return Store().GetInt(kSelectedCharacter, -1); }

void SoccerModeSaveData::SetSelectedCharacterID(int characterID) { Store().SetInt(kSelectedCharacter, characterID); }

int SoccerModeSaveData::GetSelectedBallID() const { return Store().GetInt(kSelectedBall, -1); }

void SoccerModeSaveData::SetSelectedBallID(int id) { Store().SetInt(kSelectedBall, id); }

bool SoccerModeSaveData::IsCharacterViewed(int characterID) const {
  return Store().GetInt(CharacterViewedKey(characterID), -1) != -1;
}

void SoccerModeSaveData::CharacterViewed(int characterID) { Store().SetInt(CharacterViewedKey(characterID), 1); }

bool SoccerModeSaveData::IsBallViewed(int id) const { return Store().GetInt(BallViewedKey(id), -1) != -1; }

void SoccerModeSaveData::BallViewed(int id) { Store().SetInt(BallViewedKey(id), 1); }

int SoccerModeSaveData::GetCoins() const { return Store().GetInt(kTotalCoins, 0); }

void SoccerModeSaveData::EarnCoins(int amount) { Add(kTotalCoins, amount); }

int SoccerModeSaveData::GetGems() const { return Store().GetInt(kTotalGems, 0); }

void SoccerModeSaveData::EarnGems(int amount) { Add(kTotalGems, amount); }

// The id comes first here, unlike in the viewed keys: 7 gives "7AdWatched".
std::string SoccerModeSaveData::AdWatchedKey(int id) { return std::to_string(id) + "AdWatched"; }

}  // namespace tumble
