/*
 * Fills the end panel in one pass: the smash table is sorted into the kept ranking, entries go to
 * the rows by position, and the panel's object is switched on last, once its rows are written. The
 * restart is a scene load started by the bound button's click.
 */
#include "game/ui/ResultView.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/match/LevelManager.h"
#include "game/ui/ScorePart.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <algorithm>

namespace tumble {

void ResultView::ShowsResult(const LevelManager& levelManager) {
  RankByCount(levelManager.SmashCounterTable(), ranking);

  if (ranking.size() > Scores.size()) {
    Log::Warning("Result view '{}' has {} rows for {} characters; the last {} are not shown", Object().Name(),
                 Scores.size(), ranking.size(), ranking.size() - Scores.size());
  }
  // The smaller size bounds the loop: 6 characters with 4 rows fill 4, 3 characters with 4 rows
  // fill 3.
  const std::size_t filled = std::min(ranking.size(), Scores.size());
  for (std::size_t i = 0; i < filled; ++i) {
    const auto& [character, count] = ranking[i];
    // An unset row still uses up its place: if the second is empty, ranks 1 and 3 appear.
    if (ScorePart* row = Scores[i].Get()) {
      row->SetName(static_cast<std::int32_t>(i + 1), character->DisplayName, count, character->IsPlayer);
    }
  }
  Object().SetActive(true);
}

void ResultView::RestartGame() {
  if (!GetEngine().LoadScene(kRestartScene)) {
    Log::Error("Result view '{}' cannot restart: there is no scene '{}'", Object().Name(), kRestartScene);
  }
}

void ResultView::BindRestart(Button& control) {
  restartClicks.Set<&ResultView::RestartGame>(control, &Button::Clicked, *this);
}

}  // namespace tumble
