#pragma once

#include "game/match/LevelManager.h"
#include "game/match/SmashRanking.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tumble {

class CharacterThirdPerson;
class ScorePart;

/// The live leaderboard of smash points: the leaders in the first `TopRanksCount` rows, then each human
/// player's own row (with its true rank, in ranking order) for those not among them, as far as the rows
/// go; every human's row is marked. Ranks are positions: equal points keep the table's order, which is the
/// roster's (the human players first), and never share a rank.
class ScoreView : public Component {
public:
  /// The rows, top to bottom; four show one human player outside the top three, seven show four. Rows
  /// beyond the entries shown are hidden.
  std::vector<Ref<ScorePart>> Scores;

  /// Listens to `levelManager`'s smash counter changes (leaving a manager tracked before) and shows its
  /// current table at once.
  void StartTracking(LevelManager& levelManager);
  /// Stops listening; the rows keep what they show. Nothing happens for a manager not tracked.
  void StopTracking(LevelManager& levelManager);

protected:
  /// Hides every row until the first table is shown.
  void OnCreation() override;

private:
  void OnSmashCounterChanged(const LevelManager::CharacterCounters& table);

  static constexpr std::int32_t TopRanksCount = 3;
  Subscription<LevelManager, const LevelManager::CharacterCounters&> tracked;
  // The table sorted by points, kept so that a new ranking reuses its room.
  SmashRanking ranking;
  std::vector<std::size_t> shownRanks;  // the ranking positions the rows show, top to bottom
};

}  // namespace tumble
