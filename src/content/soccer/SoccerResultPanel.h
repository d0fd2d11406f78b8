#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

#include <array>

namespace tumble {

class LevelManagerSoccerMode;
class TextLabel;

/// The panel at the end of a soccer match: "WIN!", "LOSE :(" or "DRAW" for the red team, the final score,
/// and a PLAY AGAIN button that restarts the match (LevelManagerSoccerMode::RestartGame).
class SoccerResultPanel : public Component {
public:
  /// Required.
  Ref<LevelManagerSoccerMode> Manager;
  /// The result word; required.
  Ref<TextLabel> Title;
  /// The final score, red first; required.
  Ref<TextLabel> Score;
  /// Required.
  Ref<Button> PlayAgain;

  /// Writes the result of `manager`'s match into the labels.
  void ShowsResult(const LevelManagerSoccerMode& manager);

protected:
  void OnFirstActivation() override;

private:
  void OnPlayAgain();

  Subscription<Button> clicks;
  std::array<char, 32> scoreText{};
};

}  // namespace tumble
