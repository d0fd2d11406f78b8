/*
 * Writes a match's outcome into two labels when ShowsResult is called, and separately turns the
 * play-again click into a restart. The scores come from the manager passed in, while the click
 * goes to the Manager reference.
 */
#include "content/soccer/SoccerResultPanel.h"

#include "content/soccer/SoccerColours.h"
#include "content/ui/InterfaceKit.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/RequiredReferences.h"
#include "widgets/TextLabel.h"

#include <fmt/format.h>

#include <string_view>

namespace tumble {

void SoccerResultPanel::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SoccerResultPanel",
                               {{"Manager", Manager}, {"Title", Title}, {"Score", Score}, {"PlayAgain", PlayAgain}})) {
    return;
  }
  clicks.Set<&SoccerResultPanel::OnPlayAgain>(*PlayAgain, &Button::Clicked, *this);
}

void SoccerResultPanel::ShowsResult(const LevelManagerSoccerMode& manager) {
  const int mine = manager.MyScore();
  const int theirs = manager.TheirScore();
  // Each label is tested on its own, so a missing title still leaves the score written.
  if (TextLabel* title = Title.Get()) {
    if (mine > theirs) {
      title->SetText("WIN!");
      title->colour = palette::kSun;
    } else if (mine < theirs) {
      title->SetText("LOSE :(");
      title->colour = kBlueTeamInterface;
    } else {
      title->SetText("DRAW");
      title->colour = palette::kWhite;
    }
  }
  if (TextLabel* score = Score.Get()) {
    // The returned size is the full length before any cut, hence the cap at 31 on the view; 3 and
    // 1 give "3 : 1", size 5.
    const auto written = fmt::format_to_n(scoreText.data(), scoreText.size() - 1, "{} : {}", mine, theirs);
    score->SetText(std::string_view(scoreText.data(), written.size < scoreText.size() ? written.size : scoreText.size() - 1));
  }
}

void SoccerResultPanel::OnPlayAgain() {
  if (LevelManagerSoccerMode* manager = Manager.Get()) manager->RestartGame();
}

}  // namespace tumble
