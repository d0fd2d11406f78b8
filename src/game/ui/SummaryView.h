#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <array>

namespace tumble {

class LevelManagerSoccerMode;
class TextLabel;

/// The soccer match's end panel: one label with the outcome for the player's side and the final score.
/// The UI manager shows the panel; its restart control is the match manager's, not this view's.
class SummaryView : public Component {
public:
  /// Receives the whole outcome text.
  Ref<TextLabel> OutcomeField;

  /// Writes "WIN!", "LOSE :(" or "DRAW", two line breaks and "mine : theirs" into OutcomeField.
  void ShowResult(const LevelManagerSoccerMode& levelManager);

private:
  std::array<char, 48> text{};  // the outcome is formatted here, so the end of a match allocates nothing
};

}  // namespace tumble
