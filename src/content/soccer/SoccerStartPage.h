#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

namespace tumble {

class LevelManagerSoccerMode;

/// The soccer match's first page until the home page with its character and ball pages exists: its play
/// button starts the match once and the page goes away. When the scene was loaded again from itself (PLAY
/// AGAIN on the result panel), the page starts the match in its first frame, straight to the countdown.
class SoccerStartPage : public Component {
public:
  /// The match to start; required.
  Ref<LevelManagerSoccerMode> Manager;
  /// The button that starts it; required.
  Ref<Button> PlayButton;

protected:
  void OnFirstActivation() override;
  /// A restart presses play in the first frame, once every component of the scene has activated.
  void OnFrameTick() override;

private:
  void OnPlay();

  Subscription<Button> clicks;
  bool restart = false;  // the scene replaced itself
};

}  // namespace tumble
