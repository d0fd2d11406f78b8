#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

namespace tumble {

class LevelManager;
class LocalPlayers;

/// The chick match's first page: its play button starts the match once and the page goes away. When the
/// scene was loaded again from itself (PLAY AGAIN on the result page), the page starts the match at once,
/// in its first frame, so the player goes straight to the countdown. While it is up, a device's dash
/// ("Join") joins a local player on it, and pressing it again leaves (the engine's LocalPlayers).
class StartPage : public Component {
public:
  /// The match to start; required.
  Ref<LevelManager> Manager;
  /// The button that starts it; required.
  Ref<Button> PlayButton;

protected:
  void OnFirstActivation() override;
  void OnEnable() override;
  /// A restart presses play in the first frame, once every component of the scene has activated; otherwise
  /// the players join and leave.
  void OnFrameTick() override;

private:
  void OnPlay();

  Subscription<Button> clicks;
  Ref<LocalPlayers> players;  // found at enable
  bool restart = false;  // the scene replaced itself
};

}  // namespace tumble
