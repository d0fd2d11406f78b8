#pragma once

#include "engine/Component.h"
#include "engine/InstanceSlot.h"
#include "game/soccer/SaveTimestamp.h"

#include <cstdint>
#include <string>

namespace tumble {

class SettingsStore;
class UtcClock;

/// The player's progress: tutorial flag, match statistics, selections, seen flags, two timestamps and the
/// coin and gem balances. It holds nothing itself: every call reads or writes the settings store at once,
/// so any instance serves, and the newest one is registered as soon as it is constructed (before any
/// creation hook of its scene runs).
///
/// Keys: "TutorialDone", "Wins", "Loses", "TotalPlayed", "TotalStarted", "DailyRewardTimestamp",
/// "AppTimestamp", "SelectedCharacter", "SelectedBall", "CharacterViewed<id>", "BallViewed<id>",
/// "TotalCoins", "TotalGems" and "<id>AdWatched" (ids in decimal, '-' for negatives).
class SoccerModeSaveData : public Component {
public:
  SoccerModeSaveData() { instance.Set(*this); }

  /// The newest save-data component, or nullptr when none is alive.
  static SoccerModeSaveData* Instance() { return instance.Get(); }

  bool IsTutorialDone() const;
  void RecordTutorialDone();

  int GetWins() const;
  int GetLoses() const;
  int GetTotalPlayed() const;
  /// Finished matches that were neither won nor lost.
  int GetDraws() const;
  void RecordGameSessionStart();
  /// A win counts as a win even when `lose` is set too; every call counts one finished match.
  void RecordGameSessionEnd(bool win, bool lose);

  /// Stores now as the first-play time.
  void RecordDailyRewardClaimed();
  bool DidDailyRewardClaimedBefore() const;
  /// Time since the first-play time; zero when none (or an unreadable one) is stored.
  SaveTicks GetTimeSpanSinceLastClaimed() const;
  /// Stores now as the time of the latest app open.
  void RecordAppOpen();
  /// Time since the latest app open; zero when none (or an unreadable one) is stored.
  SaveTicks GetTimeSpanSinceLastPlayed() const;

  /// −1 when nothing was chosen.
  int GetSelectedCharacterID() const;
  void SetSelectedCharacterID(int characterID);
  int GetSelectedBallID() const;
  void SetSelectedBallID(int id);

  /// Any stored value other than −1 counts as seen.
  bool IsCharacterViewed(int characterID) const;
  void CharacterViewed(int characterID);
  bool IsBallViewed(int id) const;
  void BallViewed(int id);

  int GetCoins() const;
  void EarnCoins(int amount);
  int GetGems() const;
  void EarnGems(int amount);

  /// The key a watched rewarded video writes for a catalogue item: only its presence counts.
  static std::string AdWatchedKey(int id);

private:
  static inline InstanceSlot<SoccerModeSaveData> instance;

  SettingsStore& Store() const;
  UtcClock& Clock() const;
  void Add(const char* key, int amount);
  // Times as ticks since 0001-01-01 UTC, so that spans to any stored time (even year 1) cannot overflow.
  std::int64_t GetLastTimeClaimed(std::int64_t nowTicks) const;
  std::int64_t GetLastTimePlayed(std::int64_t nowTicks) const;
  std::int64_t StoredTicksOr(const char* key, std::int64_t fallback) const;
};

}  // namespace tumble
