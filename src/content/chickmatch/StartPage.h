#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

namespace tumble {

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

private:
  void OnPlay();

  Subscription<Button> clicks;
};

}  // namespace tumble
