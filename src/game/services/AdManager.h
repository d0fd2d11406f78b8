#pragma once

#include "engine/Component.h"
#include "engine/InstanceSlot.h"
#include "engine/Ref.h"
#include "sdk/AdService.h"

#include <functional>
#include <string>
#include <string_view>

namespace tumble {

/// The game's only contact with the ad service: it starts the service, listens to it, keeps track of
/// whether a rewarded video can be shown, and offers the three Try operations, which show an ad only when
/// the service can show one now and otherwise do nothing (the caller hears nothing either way).
class AdManager : public Component, public AdServiceListener {
public:
  /// The account's game id at the ad service; set per build.
  std::string gameID;
  std::string interstitialID = "video";
  std::string rewardedID = "rewardedVideo";
  std::string bannerID = "banner";

  /// The newest ad manager, or nullptr before one was created (or once it is gone).
  static AdManager* Instance() { return instance.Get(); }

  /// Whether a rewarded video can be shown now, as the service's notifications tell.
  bool IsAnyRewardedVideoReady() const { return rewardedVideoReady; }
  /// Shows the rewarded placement and keeps `callback` for when it has been watched to the end; when
  /// none can be shown, nothing is kept and nothing is called.
  void TryShowRewardedVideo(std::function<void()> callback);
  /// Shows the interstitial placement when the service has it ready.
  void TryShowInterstitial();
  /// Shows the banner at the bottom centre when the service has it ready.
  void TryShowBanner();

  void OnAdsReady(std::string_view placementId) override;
  void OnAdsDidError(std::string_view message) override;
  void OnAdsDidStart(std::string_view placementId) override;
  void OnAdsDidFinish(std::string_view placementId, AdShowResult result) override;

protected:
  void OnCreation() override;

private:
  /// The service once it is initialised; nullptr before, or without one.
  AdService* StartedService() const;

  static inline InstanceSlot<AdManager> instance;

  std::function<void()> successCallback;  // held from a rewarded show until its finish
  bool rewardedVideoReady = false;
  Ref<AdService> service;                 // found at creation, which starts it
  AdListenerRegistration listening;
};

}  // namespace tumble
