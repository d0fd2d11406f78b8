#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

namespace tumble {

class LevelManager;

/// The chick match's first page: its play button starts the match once and the page goes away. When the
/// scene was loaded again from itself (PLAY AGAIN on the result page), the page starts the match at once,
/// in its first frame, so the player goes straight to the countdown. Its row of local players (a
/// JoinedPlayersView) is where they join.
class StartPage : public Component {
public:
  /// The match to start; required.
  Ref<LevelManager> Manager;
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
