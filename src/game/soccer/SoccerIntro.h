#pragma once

#include "engine/Component.h"

#include <string_view>

namespace tumble {

/// Sits in the first scene the game loads and sends the player on: to the tutorial until it has been
/// done, straight to the soccer match afterwards. The flag is set when the match scene starts, so a
/// player who quits during the tutorial sees it again on the next start.
class SoccerIntro : public Component {
public:
  static constexpr std::string_view kTutorialScene = "TutorialSceneSoccerMode";

  /// Where the intro goes: the match once the tutorial is done, the tutorial before.
  static std::string_view NextScene(bool tutorialDone);

protected:
  void OnFirstActivation() override;
};

}  // namespace tumble
