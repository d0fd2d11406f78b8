/*
 * Runs the ad manager against an ad service whose readiness delay and show results are set by a
 * policy, and checks when it shows an ad, calls back or declines. The service notifies the manager
 * as frames pass, and some tests call the same notification methods directly to reach one state at
 * a time. The central rule is that the manager keeps its own readiness for rewarded videos, which
 * can differ from what the service says. A separate listener counts the shows that really started.
 * Two further tests build their own engine, one with placements switched off and one with no
 * service at all.
 */
#include "game/services/AdManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "sdk/AdService.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// 0.5 s is 30 frames. The waits below are derived from this value, with a few frames of margin on
// either side.
constexpr float kReadySeconds = 0.5f;

/// Counts the shows the service started, as the service tells its listeners.
struct ShowCounter : AdServiceListener {
  // Counted at the service, so a show is noticed even if the manager's own state does not reflect
  // it.
  int starts = 0;
  void OnAdsReady(std::string_view) override {}
  void OnAdsDidError(std::string_view) override {}
  void OnAdsDidStart(std::string_view) override { ++starts; }
  void OnAdsDidFinish(std::string_view, AdShowResult) override {}
};

/// An ad manager on the scripted stand-in: shows end at once with the result the policy gives.
class AdManagerTest : public ::testing::Test {
protected:
  AdManagerTest() {
    AdPolicy policy;
    policy.readySeconds = kReadySeconds;
    ads.SetPolicy(policy);
    counting.Set(ads, counter);
  }

  /// As a scene builds it: the id is set before creation runs, at the build's end.
  AdManager& MakeManager() {
    // The build ends when this function returns, so the caller receives a manager whose creation
    // has already run with the id in place.
    Scene::Build build(engine.GetScene());
    auto& made = engine.GetScene().CreateObject("AdManager").AddComponent<AdManager>();
    made.gameID = "1234";
    return made;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  /// Runs until the service's first ready notifications have reached the manager.
  void UntilReady() { Step(static_cast<int>(kReadySeconds * 60.0f) + 3); }
  // Starts from the current policy and changes one field, so the 0.5 s delay set in the
  // constructor is kept.
  void ScriptResult(AdShowResult result) {
    AdPolicy policy = ads.Policy();
    policy.instantResult = result;
    ads.SetPolicy(policy);
  }

  Engine engine;
  AdService ads{engine};
  ShowCounter counter;
  // Declared last and so destroyed first, while the service and the counter it connects are still
  // alive.
  AdListenerRegistration counting;
};

TEST_F(AdManagerTest, CreationRegistersTheNewestAndStartsTheServiceOutOfTestMode) {
  EXPECT_FALSE(ads.IsInitialized());
  AdManager& first = MakeManager();
  EXPECT_EQ(AdManager::Instance(), &first);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_FALSE(ads.TestMode());
  // The first manager still exists here; the newest one takes over the instance regardless.
  AdManager& second = MakeManager();
  EXPECT_EQ(AdManager::Instance(), &second);
}

class AdManagerReadyTest : public AdManagerTest {
protected:
  void SetUp() override { manager = &MakeManager(); }
  AdManager* manager = nullptr;
};

// One way a show can end and what must follow. A skipped video gives no reward but is no error
// either, so it expects neither a call nor a warning.
struct RewardedCase {
  const char* name;
  AdShowResult result;
  int calls;      // of the success callback
  bool warning;   // "The ad did not finish due to an error."
};

void PrintTo(const RewardedCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class RewardedResultTest : public AdManagerReadyTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedResultTest, OnlyAWatchedVideoCallsBackAndReadinessWaitsForTheNextReadyNotification) {
  const RewardedCase& c = GetParam();
  UntilReady();
  ASSERT_TRUE(manager->IsAnyRewardedVideoReady());
  ScriptResult(c.result);

  int calls = 0;
  // Has to exist before the show, since the warning is logged while the show ends.
  LogCapture log;
  manager->TryShowRewardedVideo([&calls] { ++calls; });
  Step();
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(log.Contains(LogLevel::Warning, "The ad did not finish due to an error."), c.warning);
  EXPECT_FALSE(manager->IsAnyRewardedVideoReady());

  // The stored callback is gone: a finish that comes later (of any show) calls nothing.
  manager->OnAdsDidFinish("rewardedVideo", AdShowResult::Finished);
  EXPECT_EQ(calls, c.calls);

  // Off until the service says the placement is ready again, after its delay.
  Step(static_cast<int>(kReadySeconds * 60.0f) - 3);
  EXPECT_FALSE(manager->IsAnyRewardedVideoReady());
  Step(6);
  EXPECT_TRUE(manager->IsAnyRewardedVideoReady());
}

INSTANTIATE_TEST_SUITE_P(Results, RewardedResultTest,
                         ::testing::Values(RewardedCase{"Finished", AdShowResult::Finished, 1, false},
                                           RewardedCase{"Skipped", AdShowResult::Skipped, 0, false},
                                           RewardedCase{"Failed", AdShowResult::Failed, 0, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AdManagerReadyTest, ARewardedVideoAskedForWhileNotReadyShowsAndStoresNothing) {
  UntilReady();
  // Another ad started: the manager counts rewarded videos as not ready, whatever the service holds.
  manager->TryShowInterstitial();
  Step();
  ASSERT_EQ(counter.starts, 1);
  ASSERT_FALSE(manager->IsAnyRewardedVideoReady());
  // The service would still allow the video, so the refusal below can only come from the manager's
  // own readiness.
  ASSERT_TRUE(ads.IsReady("rewardedVideo"));

  int calls = 0;
  manager->TryShowRewardedVideo([&calls] { ++calls; });
  Step();
  EXPECT_EQ(counter.starts, 1) << "nothing shown";
  EXPECT_TRUE(ads.IsReady("rewardedVideo")) << "the placement was not used";
  // A finish sent by hand would run a callback that had been kept from the refused request.
  manager->OnAdsDidFinish("rewardedVideo", AdShowResult::Finished);
  EXPECT_EQ(calls, 0) << "nothing stored";
}

// Each notification is tried from both starting states, because one alone cannot tell its effect.
// False then true means that it leaves readiness as it was, false twice that it clears it, and
// true twice that it sets it. The lambdas capture nothing, so they convert to the plain function
// pointer.
struct NotificationCase {
  const char* name;
  void (*notify)(AdManager&);
  bool readyAfter;  // starting from not ready, then from ready
  bool readyAfterWhenReady;
};

void PrintTo(const NotificationCase& c, std::ostream* out) { *out << c.name; }

class NotificationTest : public AdManagerReadyTest, public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(NotificationTest, ReadinessFollowsTheNotifications) {
  const NotificationCase& c = GetParam();
  // No frame has run yet, so the service has announced nothing and the manager starts out not
  // ready.
  c.notify(*manager);
  EXPECT_EQ(manager->IsAnyRewardedVideoReady(), c.readyAfter);
  manager->OnAdsReady("rewardedVideo");
  ASSERT_TRUE(manager->IsAnyRewardedVideoReady());
  c.notify(*manager);
  EXPECT_EQ(manager->IsAnyRewardedVideoReady(), c.readyAfterWhenReady);
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, NotificationTest,
    ::testing::Values(
        NotificationCase{"ReadyRewarded", [](AdManager& m) { m.OnAdsReady("rewardedVideo"); }, true, true},
        NotificationCase{"ReadyInterstitial", [](AdManager& m) { m.OnAdsReady("video"); }, false, true},
        NotificationCase{"ReadyBanner", [](AdManager& m) { m.OnAdsReady("banner"); }, false, true},
        NotificationCase{"ReadyOtherCase", [](AdManager& m) { m.OnAdsReady("RewardedVideo"); }, false, true},
        NotificationCase{"ReadyPrefix", [](AdManager& m) { m.OnAdsReady("rewarded"); }, false, true},
        NotificationCase{"ErrorAny", [](AdManager& m) { m.OnAdsDidError("no network"); }, false, false},
        NotificationCase{"StartInterstitial", [](AdManager& m) { m.OnAdsDidStart("video"); }, false, false},
        NotificationCase{"StartBanner", [](AdManager& m) { m.OnAdsDidStart("banner"); }, false, false},
        NotificationCase{"FinishInterstitial",
                         [](AdManager& m) { m.OnAdsDidFinish("video", AdShowResult::Finished); }, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AdManagerReadyTest, ARewardedIdOfTheDesignersChoiceIsTheOneThatCounts) {
  // Changed after creation and still honoured, so the id is compared when a notification arrives
  // and not fixed at creation.
  manager->rewardedID = "bonus";
  manager->OnAdsReady("rewardedVideo");
  EXPECT_FALSE(manager->IsAnyRewardedVideoReady());
  manager->OnAdsReady("bonus");
  EXPECT_TRUE(manager->IsAnyRewardedVideoReady());
}

TEST_F(AdManagerReadyTest, TheInterstitialAndTheBannerShowOnlyWhenReady) {
  AdPolicy policy = ads.Policy();
  // Shows stay on screen instead of ending at once, so the card can be inspected after the call.
  policy.ending = AdPolicy::Ending::OnScreen;
  ads.SetPolicy(policy);
  // Differs from the bottom centre that the manager asks for, so a refused banner that was placed
  // anyway would be noticed.
  ads.SetBannerPosition(BannerPosition::TopLeft);
  manager->TryShowInterstitial();
  manager->TryShowBanner();
  EXPECT_EQ(ads.Card(), nullptr);
  EXPECT_FALSE(ads.BannerShown());
  EXPECT_EQ(ads.GetBannerPosition(), BannerPosition::TopLeft) << "not even placed";

  UntilReady();
  manager->TryShowBanner();
  EXPECT_TRUE(ads.BannerShown());
  EXPECT_EQ(ads.GetBannerPosition(), BannerPosition::BottomCenter);
  manager->TryShowInterstitial();
  ASSERT_NE(ads.Card(), nullptr);
  EXPECT_EQ(ads.Card()->placementId, "video");
}

TEST(AdManagerOffTest, UnderTheOffSwitchNoPathShowsAnything) {
  Engine engine;
  AdService ads(engine, AdPolicy{.placementsReady = false, .ending = AdPolicy::Ending::OnScreen});
  ShowCounter counter;
  AdListenerRegistration counting;
  counting.Set(ads, counter);
  AdManager* manager = nullptr;
  {
    // The inner block ends the build, so creation runs with the id set before the first frame.
    Scene::Build build(engine.GetScene());
    manager = &engine.GetScene().CreateObject("AdManager").AddComponent<AdManager>();
    manager->gameID = "1234";
  }
  // Two seconds of frames, so that a placement becoming ready late would have time to show up.
  for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);
  int calls = 0;
  manager->TryShowRewardedVideo([&calls] { ++calls; });
  manager->TryShowInterstitial();
  manager->TryShowBanner();
  engine.RunFrame(kFrame);
  EXPECT_FALSE(manager->IsAnyRewardedVideoReady());
  EXPECT_EQ(counter.starts, 0);
  EXPECT_EQ(ads.Card(), nullptr);
  EXPECT_FALSE(ads.BannerShown());
  EXPECT_EQ(calls, 0);
}

TEST(AdManagerWithoutServiceTest, WithoutAServiceItSaysSoAndTheTriesDoNothing) {
  Engine engine;
  LogCapture log;
  // No build is open here, so creation runs inside AddComponent and its warning can be checked on
  // the next line.
  auto& manager = engine.GetScene().CreateObject("AdManager").AddComponent<AdManager>();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no ad service"));
  int calls = 0;
  // Makes the manager count a rewarded video as ready, so the try below gets past that check and
  // meets the missing service itself.
  manager.OnAdsReady("rewardedVideo");
  manager.TryShowRewardedVideo([&calls] { ++calls; });
  manager.TryShowInterstitial();
  manager.TryShowBanner();
  engine.RunFrame(kFrame);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tumble
