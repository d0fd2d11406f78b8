#include "game/services/FacebookManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "sdk/SocialSdk.h"

namespace tumble {

void FacebookManager::OnCreation() {
  // Found here rather than at enable: creation is when the first activation is reported.
  sdk = SocialSdk::Of(GetEngine());
  if (!sdk) {
    Log::Warning("Facebook manager '{}': there is no social SDK; app activations are not reported", Object().Name());
    return;
  }
  ActivateOrInitialise();
}

void FacebookManager::OnEnable() {
  pauses.Set<&FacebookManager::OnApplicationPause>(GetEngine().GetAppPause(), &AppPause::PauseChanged, *this);
}

void FacebookManager::OnDisable() { pauses.Reset(); }

void FacebookManager::OnApplicationPause(bool pause) {
  if (!pause) ActivateOrInitialise();
}

void FacebookManager::ActivateOrInitialise() {
  SocialSdk* social = sdk.Get();
  if (social == nullptr) return;
  if (social->IsInitialized()) {
    social->LogAppActivation();
    return;
  }
  // The callback may run after this component is gone (a scene load): it holds only the SDK.
  social->Initialize([weak = Ref<SocialSdk>(social)] {
    Log::Info("FB init Success");
    if (SocialSdk* done = weak.Get()) done->LogAppActivation();
  });
}

}  // namespace tumble
