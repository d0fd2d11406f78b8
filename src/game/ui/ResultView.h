#pragma once

#include "game/match/SmashRanking.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tumble {

class CharacterThirdPerson;
class LevelManager;
class ScorePart;

/// The chick match's end panel: every character ranked by smash count, one row each, and the restart.
class ResultView : public Component {
public:
  /// The scene a restart loads: a fresh chick match.
  static constexpr std::string_view kRestartScene = "GamePlayScene";

  /// The ranking rows in display order (first place first); should hold a row per roster character.
  std::vector<Ref<ScorePart>> Scores;

  /// Ranks `levelManager`'s smash table, highest first (equal counts keep the table's order, the
  /// roster's, and never share a rank), fills one row per character, then shows this view's object. Rows
  /// after the last character are left as they are; characters beyond the last row are not shown and
  /// are reported in one warning.
  void ShowsResult(const LevelManager& levelManager);
  /// Asks for kRestartScene at the end of the frame; bound to the panel's restart control.
  void RestartGame();
  /// Binds `RestartGame` to `control`'s clicks for as long as this view lives.
  void BindRestart(Button& control);

private:
  // The table sorted by count, kept so that a new ranking reuses its room.
  SmashRanking ranking;
  Subscription<Button> restartClicks;
};

}  // namespace tumble
