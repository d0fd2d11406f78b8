#include "content/chickmatch/ChickMatchAds.h"

#include "game/services/AdManager.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"

namespace tumble {

void ChickMatchAds::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "ChickMatchAds",
                               {{"Ads", Ads}, {"StartScreen", StartScreen}, {"PlayAgain", PlayAgain}})) {
    return;
  }
  // After the result view's own subscription: the reload is asked for first, and happens at the frame's
  // end, after the interstitial is up.
  playAgainClicks.Set<&ChickMatchAds::OnPlayAgain>(*PlayAgain, &Button::Clicked, *this);
}

void ChickMatchAds::OnFrameTick() {
  if (StartScreen->ActiveInHierarchy()) Ads->TryShowBanner();
}

void ChickMatchAds::OnPlayAgain() {
  if (AdManager* ads = Ads.Get()) ads->TryShowInterstitial();
}

}  // namespace tumble
