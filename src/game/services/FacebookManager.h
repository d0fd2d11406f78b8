#pragma once

#include "engine/AppPause.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

namespace tumble {

class SocialSdk;

/// Reports app activations to the social SDK: when it is created and whenever the app comes back from the
/// background. While the SDK is not initialised it starts an initialisation instead, whose completion logs
/// "FB init Success" and the activation; each creation or resume before then may start another one.
class FacebookManager : public Component {
protected:
  void OnCreation() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnApplicationPause(bool pause);
  void ActivateOrInitialise();

  Ref<SocialSdk> sdk;  // found at creation, which reports the first activation
  Subscription<AppPause, bool> pauses;
};

}  // namespace tumble
