/*
 * Keeps two labels in step with the manager's scores: it reads both once at first activation, then
 * rewrites one label per change event, using the number the event carries.
 */
#include "content/soccer/SoccerScoreBoard.h"

#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/RequiredReferences.h"
#include "widgets/TextLabel.h"

#include <fmt/format.h>

#include <string_view>

namespace tumble {

void SoccerScoreBoard::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SoccerScoreBoard",
                               {{"Manager", Manager}, {"MyScore", MyScore}, {"TheirScore", TheirScore}})) {
    return;
  }
  LevelManagerSoccerMode& manager = *Manager;
  // The events report changes only, so the labels need the current scores written here or they
  // would stay unset until a goal.
  Write(*MyScore, manager.MyScore());
  Write(*TheirScore, manager.TheirScore());
  mine.Set<&SoccerScoreBoard::OnMyScore>(manager, &LevelManagerSoccerMode::MyScoreChanged, *this);
  theirs.Set<&SoccerScoreBoard::OnTheirScore>(manager, &LevelManagerSoccerMode::TheirScoreChanged, *this);
}

void SoccerScoreBoard::OnMyScore(SceneObject& /*ball*/, std::int32_t score) {
  if (TextLabel* label = MyScore.Get()) Write(*label, score);
}

void SoccerScoreBoard::OnTheirScore(SceneObject& /*ball*/, std::int32_t score) {
  if (TextLabel* label = TheirScore.Get()) Write(*label, score);
}

void SoccerScoreBoard::Write(TextLabel& label, std::int32_t score) {
  // The longest 32-bit value, -2147483648, takes 11 of the 16 characters; the view carries its own
  // length, so no terminator is written.
  const auto written = fmt::format_to_n(digits.data(), digits.size(), "{}", score);
  label.SetText(std::string_view(digits.data(), written.size < digits.size() ? written.size : digits.size()));
}

}  // namespace tumble
