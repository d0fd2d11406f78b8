/*
 * Turns every smash counter change into a full redraw: the table is sorted, the ranking positions
 * worth showing are collected, and the rows are filled from those positions or hidden. Starting to
 * track runs the same handler directly, so the rows do not wait for the next change.
 */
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
  // Keeps a late stop for an earlier manager from cutting off the one followed now.
  if (tracked.Get() == &levelManager) tracked.Reset();
}

void ScoreView::OnSmashCounterChanged(const LevelManager::CharacterCounters& table) {
  RankByCount(table, ranking);

  // The leaders, then the humans below them; each row's rank is its ranking position plus one.
  const auto topCount = static_cast<std::size_t>(TopRanksCount);
  shownRanks.clear();
  for (std::size_t i = 0; i < ranking.size() && shownRanks.size() < Scores.size(); ++i) {
    // With 4 rows and the only human in sixth place, positions 0, 1, 2 and 5 are kept, shown as
    // ranks 1, 2, 3 and 6.
    if (i < topCount || ranking[i].first->IsPlayer) shownRanks.push_back(i);
  }

  for (std::size_t s = 0; s < Scores.size(); ++s) {
    ScorePart* row = Scores[s].Get();
    if (row == nullptr) continue;
    row->Object().SetActive(s < shownRanks.size());
    if (s >= shownRanks.size()) continue;
    const auto& [character, points] = ranking[shownRanks[s]];
    row->SetName(static_cast<std::int32_t>(shownRanks[s] + 1), character->DisplayName, points, character->IsPlayer);
  }
}

}  // namespace tumble
