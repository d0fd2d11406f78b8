// The ads where a player meets them today, in the chick match as the window runs it: the banner on the
// start page once the service has one ready, the interstitial card when PLAY AGAIN is pressed, which stays
// up over the reloaded scene with the game's time and input paused, and nothing at all with ads off.

#include "app/AdInputGate.h"
#include "app/GameSystems.h"

#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/chickmatch/ChickMatchAds.h"
#include "content/services/AdCardView.h"
#include "game/match/LevelManager.h"
#include "game/services/AdManager.h"
#include "game/services/FacebookManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ScriptedInput.h"
#include "sdk/AdService.h"
#include "sdk/SocialSdk.h"
#include "widgets/Button.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ChickMatchAdsTest : public ::testing::Test {
protected:
  void Start(bool adsOn = true) {
    AdPolicy policy;
    policy.placementsReady = adsOn;
    policy.ending = AdPolicy::Ending::OnScreen;
    systems.ads.SetPolicy(policy);
    RegisterContent(engine);
    engine.SetInputBackend(&gate);
    ASSERT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
  }
  ~ChickMatchAdsTest() override { engine.SetInputBackend(nullptr); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  ChickMatchAds& Placements() { return *engine.GetScene().FindComponent<ChickMatchAds>(); }
  LevelManager& Manager() { return *engine.GetScene().FindComponent<LevelManager>(); }
  AdCardView& Cards() { return *engine.GetScene().FindComponent<AdCardView>(true); }
  /// PLAY AGAIN as the result page offers it: the page shown, its button clicked.
  void PressPlayAgain() {
    Button& again = *Placements().PlayAgain;
    SceneObject* page = &again.Object();
    while (page->Parent() != nullptr && page->Parent()->Parent() != nullptr) page = page->Parent();
    page->SetActive(true);
    again.Click();
  }
  AdService& Ads() { return systems.ads; }
  double Now() const { return engine.GetTime().RealTime(); }

  Engine engine{EngineOptions{.seed = 3}};
  GameSystems systems{engine};
  ScriptedInput window;
  AdInputGate gate{window, nullptr, &systems.ads};
};

TEST_F(ChickMatchAdsTest, TheSceneHoldsTheServicesAndTheBannerShowsOnTheStartPageOnceReady) {
  Start();
  EXPECT_NE(engine.GetScene().FindComponent<AdManager>(), nullptr);
  EXPECT_NE(engine.GetScene().FindComponent<FacebookManager>(), nullptr);
  Step(2);
  EXPECT_FALSE(Ads().BannerShown()) << "not ready yet";
  EXPECT_EQ(systems.social.ActivationCount(), 1) << "the app's activation, once the SDK is up";

  Step(30);
  ASSERT_TRUE(Placements().StartScreen->ActiveInHierarchy());
  EXPECT_TRUE(Ads().BannerShown());
  EXPECT_EQ(Ads().GetBannerPosition(), BannerPosition::BottomCenter);
  const AdCardView& cards = Cards();
  EXPECT_TRUE(cards.Banner->Object().ActiveInHierarchy());
  EXPECT_EQ(cards.BannerText->Text(), "New: the soccer match!") << "the other match type";
  EXPECT_FALSE(cards.Card->ActiveInHierarchy());
}

TEST_F(ChickMatchAdsTest, PlayAgainPutsTheInterstitialUpOverTheReloadedSceneWithItsTimePaused) {
  Start();
  Step(30);
  const Ref<LevelManager> oldManager(&Manager());
  PressPlayAgain();
  ASSERT_NE(Ads().Card(), nullptr) << "up before the scene reloads";
  EXPECT_EQ(Ads().Card()->placementId, "video");
  Step();
  EXPECT_EQ(oldManager.Get(), nullptr) << "the scene reloaded";
  EXPECT_TRUE(Cards().Card->ActiveInHierarchy()) << "the card's view outlived the reload";
  EXPECT_EQ(Cards().Title->Text(), "Try the soccer match!");

  // The restart goes straight to the countdown, in its first frame, and the countdown waits while the card
  // is up.
  Step();
  const double gameTime = engine.GetTime().GameTime();
  EXPECT_EQ(Manager().Timer(), 3.0f);
  Step(60 * 5);
  ASSERT_NE(Ads().Card(), nullptr);
  EXPECT_EQ(engine.GetTime().GameTime(), gameTime);
  EXPECT_EQ(Manager().Timer(), 3.0f);
  EXPECT_EQ(Manager().CurrentBullOwner(), nullptr) << "not playing yet";

  Step(60 * 2);  // the card ends by itself after 6 s
  EXPECT_EQ(Ads().Card(), nullptr);
  EXPECT_FALSE(Cards().Card->ActiveInHierarchy());
  Step(60 * 3 + 10);
  EXPECT_NE(Manager().CurrentBullOwner(), nullptr) << "playing";
}

TEST_F(ChickMatchAdsTest, ATapOnTheCloseButtonSkipsTheCardAndTheGameNeverSeesIt) {
  Start();
  Step(30);
  PressPlayAgain();
  Step(60 * 3 + 10);  // the close button shows after 3 s
  const AdCardView& cards = Cards();
  ASSERT_TRUE(cards.CloseButton->Object().ActiveInHierarchy());
  const ScreenRect close = cards.CloseButton->PixelRect();
  window.Tap(Now() + 0.001, {close.x + 0.5f * close.width, close.y + 0.5f * close.height});
  bool gameSawThePointer = false;
  for (int i = 0; i < 5 && Ads().Card() != nullptr; ++i) {
    Step();
    gameSawThePointer = gameSawThePointer || engine.GetInput().PointerDown() || engine.GetInput().PointerUp();
  }
  EXPECT_EQ(Ads().Card(), nullptr) << "closed";
  EXPECT_FALSE(gameSawThePointer);
  EXPECT_FALSE(cards.Card->ActiveInHierarchy());
}

TEST_F(ChickMatchAdsTest, WithAdsOffNothingShowsAndTheRestartIsImmediate) {
  Start(false);
  Step(120);
  EXPECT_FALSE(Ads().BannerShown());
  PressPlayAgain();
  EXPECT_EQ(Ads().Card(), nullptr);
  Step(60 * 3 + 10);
  EXPECT_NE(Manager().CurrentBullOwner(), nullptr) << "playing, straight after the countdown";
  EXPECT_FALSE(Cards().Banner->Object().ActiveInHierarchy());
}

}  // namespace
}  // namespace tumble::test
