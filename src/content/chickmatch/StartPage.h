#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class Button;
class LevelManager;

/// The chick match's first page: its play button starts the match once and the page goes away.
class StartPage : public Component {
public:
  /// The match to start; required.
  Ref<LevelManager> Manager;
  /// The button that starts it; required.
  Ref<Button> PlayButton;

protected:
  void OnFirstActivation() override;
  void OnDestroy() override;

private:
  void OnPlay();

  Ref<Button> subscribed;  // the button whose clicks reach OnPlay
};

}  // namespace tumble
