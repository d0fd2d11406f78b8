/*
 * Measures won matches against winCount; without save data the wins count as 0.
 */
#include "game/soccer/UnlockConditionWinGames.h"

#include "game/soccer/SoccerModeSaveData.h"

#include <fmt/format.h>

namespace tumble {

float UnlockConditionWinGames::GetProgress() const {
  const SoccerModeSaveData* save = SoccerModeSaveData::Instance();
  const float wins = save != nullptr ? static_cast<float>(save->GetWins()) : 0.0f;
  const float q = wins / static_cast<float>(winCount);
  // 3 wins of 10 give 0.3 and 12 of 10 give 1. A winCount of 0 also gives 1, since infinity and
  // NaN both fail the comparison.
  return q < 1.0f ? q : 1.0f;
}

std::string UnlockConditionWinGames::GetDescription() const { return fmt::format("WIN {} GAMES", winCount); }

}  // namespace tumble
