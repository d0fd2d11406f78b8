/*
 * Puts a readiness check in front of each ad request. Creation registers for notifications and
 * starts initialisation; the show operations go through StartedService, so they do nothing until
 * the service reports itself initialised. Interstitials and banners ask for readiness at the
 * moment of showing, while rewarded videos rely on a flag that OnAdsReady sets and the other
 * notifications clear. A rewarded callback waits in successCallback until the next finish, which
 * runs it only on a Finished result and drops it either way.
 */
#include "game/services/AdManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <utility>

namespace tumble {

void AdManager::OnCreation() {
  instance.Set(*this);
  // Found here rather than at enable: creation is when the manager starts the service.
  AdService* found = AdService::Of(GetEngine());
  if (found == nullptr) {
    Log::Warning("Ad manager '{}': there is no ad service; no ads will show", Object().Name());
    return;
  }
  service = found;
  // Registered before Initialize, so that a notification sent during initialisation is already
  // heard.
  listening.Set(*found, *this);
  found->Initialize(gameID, false);
}

AdService* AdManager::StartedService() const {
  AdService* started = service.Get();
  return started != nullptr && started->IsInitialized() ? started : nullptr;
}

void AdManager::TryShowRewardedVideo(std::function<void()> callback) {
  AdService* ads = StartedService();
  if (ads == nullptr || !rewardedVideoReady) return;
  // Stored before Show, in case the finish is told during that call.
  successCallback = std::move(callback);
  ads->Show(rewardedID);
}

void AdManager::TryShowInterstitial() {
  AdService* ads = StartedService();
  if (ads == nullptr || !ads->IsReady(interstitialID)) return;
  ads->Show(interstitialID);
}

void AdManager::TryShowBanner() {
  AdService* ads = StartedService();
  if (ads == nullptr || !ads->IsReady(bannerID)) return;
  ads->SetBannerPosition(BannerPosition::BottomCenter);
  ads->ShowBanner(bannerID);
}

void AdManager::OnAdsReady(std::string_view placementId) {
  if (placementId == rewardedID) rewardedVideoReady = true;
}

void AdManager::OnAdsDidError(std::string_view /*message*/) { rewardedVideoReady = false; }

void AdManager::OnAdsDidStart(std::string_view /*placementId*/) { rewardedVideoReady = false; }

void AdManager::OnAdsDidFinish(std::string_view /*placementId*/, AdShowResult result) {
  rewardedVideoReady = false;
  if (result == AdShowResult::Failed) Log::Warning("The ad did not finish due to an error.");
  if (result == AdShowResult::Finished && successCallback) {
    // Called through a copy, so that nothing the callback does to the field can free it while it runs.
    const std::function<void()> callback = successCallback;
    callback();
  }
  successCallback = nullptr;
}

}  // namespace tumble
