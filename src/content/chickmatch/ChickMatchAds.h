#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "widgets/Button.h"

namespace tumble {

class AdManager;

/// Where the chick match shows ads: the banner while the start page is up (asked for every frame, since
/// it shows only once the service has one ready; once shown it stays), and an interstitial when PLAY AGAIN
/// is pressed on the result page, before the scene reloads. Neither touches the match itself.
class ChickMatchAds : public Component {
public:
  /// Required.
  Ref<AdManager> Ads;
  /// The start page's object; required.
  Ref<SceneObject> StartScreen;
  /// The result page's restart; required.
  Ref<Button> PlayAgain;

protected:
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  void OnPlayAgain();

  Subscription<Button> playAgainClicks;
};

}  // namespace tumble
