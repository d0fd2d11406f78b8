#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

namespace tumble {

class LevelManagerSoccerMode;

/// The home page's PLAY: its button starts the match once and the page goes away (one match per scene
/// load; a restart reloads the scene, which shows the home page again).
class SoccerStartPage : public Component {
public:
  /// The match to start; required.
  Ref<LevelManagerSoccerMode> Manager;
  /// The button that starts it; required.
  Ref<Button> PlayButton;

protected:
  void OnFirstActivation() override;

private:
  void OnPlay();

  Subscription<Button> clicks;
};

}  // namespace tumble
