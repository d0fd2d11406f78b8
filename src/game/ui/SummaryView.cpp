/*
 * Compares the two final scores and writes the outcome and the score line into one label, through
 * a buffer the view owns.
 */
#include "game/ui/SummaryView.h"

#include "game/soccer/LevelManagerSoccerMode.h"

#include "widgets/TextLabel.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace tumble {

void SummaryView::ShowResult(const LevelManagerSoccerMode& levelManager) {
  TextLabel* field = OutcomeField.Get();
  if (field == nullptr) return;
  const int mine = levelManager.MyScore();
  const int theirs = levelManager.TheirScore();
  const std::string_view outcome = mine > theirs ? "WIN!" : mine < theirs ? "LOSE :(" : "DRAW";
  const auto written = fmt::format_to_n(text.data(), text.size(), "{}\n\n{} : {}", outcome, mine, theirs);
  // The reported length may exceed the buffer, hence the cap; 3 against 1 gives "WIN!", a blank
  // line and "3 : 1".
  field->SetText(std::string_view(text.data(), std::min(written.size, text.size())));
}

}  // namespace tumble
