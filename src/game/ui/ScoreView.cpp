#include "game/ui/ScoreView.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/ui/ScorePart.h"

#include "engine/SceneObject.h"

#include <algorithm>

namespace tumble {

void ScoreView::OnCreation() {
  for (const Ref<ScorePart>& row : Scores) {
    if (ScorePart* part = row.Get()) part->Object().SetActive(false);
  }
}

void ScoreView::StartTracking(LevelManager& levelManager) {
  tracked.Set<&ScoreView::OnSmashCounterChanged>(levelManager, &LevelManager::SmashCounterChanged, *this);
  OnSmashCounterChanged(levelManager.SmashCounterTable());
}

void ScoreView::StopTracking(LevelManager& levelManager) {
  if (tracked.Get() == &levelManager) tracked.Reset();
}

void ScoreView::OnSmashCounterChanged(const LevelManager::CharacterCounters& table) {
  RankByCount(table, ranking);

  // The human player's position in the ranking; their rank is this plus one wherever their row is shown.
  std::size_t playerIndex = ranking.size();
  for (std::size_t i = 0; i < ranking.size(); ++i) {
    if (ranking[i].first->IsPlayer) {
      playerIndex = i;
      break;
    }
  }
  const bool playerFound = playerIndex < ranking.size();
  const auto topCount = static_cast<std::size_t>(TopRanksCount);
  std::size_t shown = std::min(ranking.size(), topCount);
  std::size_t playerRow = playerIndex;
  if (playerFound && playerIndex >= topCount) {
    ranking[shown] = ranking[playerIndex];
    playerRow = shown++;
  }

  for (std::size_t s = 0; s < Scores.size(); ++s) {
    ScorePart* row = Scores[s].Get();
    if (row == nullptr) continue;
    row->Object().SetActive(s < shown);
    if (s >= shown) continue;
    const auto& [character, points] = ranking[s];
    const bool isPlayer = playerFound && s == playerRow;
    const auto rank = static_cast<std::int32_t>((isPlayer ? playerIndex : s) + 1);
    row->SetName(rank, character->DisplayName, points, isPlayer);
  }
}

}  // namespace tumble
