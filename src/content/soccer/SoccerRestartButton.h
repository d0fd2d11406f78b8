#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

namespace tumble {

class LevelManagerSoccerMode;

/// The summary page's restart: a click asks the match manager for a new match (an interstitial when one
/// is ready, then the scene afresh).
class SoccerRestartButton : public Component {
public:
  /// Required.
  Ref<LevelManagerSoccerMode> Manager;
  /// Required.
  Ref<Button> Control;

protected:
  void OnFirstActivation() override;

private:
  void OnClick();

  Subscription<Button> clicks;
};

}  // namespace tumble
