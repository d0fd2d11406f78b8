/*
 * Drives the ad service headless, frame by frame at a fixed 1/60 s, and checks what its listeners
 * are told and when, along with readiness, the card on the screen and the game's time scale. A
 * fixture owns the engine, the service and a listener that turns each notification into a line of
 * text. A typical test sets a policy, initialises, runs frames until the placements are ready,
 * drops the ready lines, then shows a placement and compares the lines that follow. Notifications
 * are queued, so a test has to step a frame before it reads them.
 */
#include "sdk/AdService.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

const char* ResultName(AdShowResult result) {
  switch (result) {
    case AdShowResult::Failed: return "Failed";
    case AdShowResult::Skipped: return "Skipped";
    case AdShowResult::Finished: return "Finished";
  }
  // Reached just by a value outside the results named above; the comparison then fails on a
  // visible "?".
  return "?";
}

/// Writes "frame Kind:text" for every notification.
class Recorder : public AdServiceListener {
public:
  explicit Recorder(Engine& owner) : engine(owner) {}
  void OnAdsReady(std::string_view id) override { Note("Ready", id); }
  void OnAdsDidError(std::string_view message) override { Note("Error", message); }
  void OnAdsDidStart(std::string_view id) override { Note("Start", id); }
  void OnAdsDidFinish(std::string_view id, AdShowResult result) override {
    Note("Finish", fmt::format("{}:{}", id, ResultName(result)));
  }
  /// The lines so far, then cleared.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    // The swap leaves `lines` empty, so the next call returns just what came after this one.
    taken.swap(lines);
    return taken;
  }
  /// The lines without their frame numbers, then cleared.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> events;
    // Cuts at the first space, so "12 Ready:video" gives "Ready:video" and the spaces inside an
    // error message stay.
    for (const std::string& line : Take()) events.push_back(line.substr(line.find(' ') + 1));
    return events;
  }

  std::function<void()> onNext;  // run after the next notification is noted

private:
  void Note(std::string_view kind, std::string_view text) {
    // The frame number is read on delivery, not when the ad call was made, which lets a test tell
    // a queued notification from a direct one.
    lines.push_back(fmt::format("{} {}:{}", engine.FrameCount(), kind, text));
    // The slot is emptied before the action runs, so the action fires once and may set a new one
    // for the notification after it.
    if (onNext) std::exchange(onNext, nullptr)();
  }
  Engine& engine;
  std::vector<std::string> lines;
};

/// Runs an action in its frame tick of a given frame: before the systems animate.
struct FrameAction : Component {
  std::uint64_t atFrame = 0;
  std::function<void()> action;
  void OnFrameTick() override {
    // An exact match runs the action once: a frame already past when it is set is not caught up.
    if (GetEngine().FrameCount() == atFrame && action) action();
  }
};

class AdServiceTest : public ::testing::Test {
protected:
  AdServiceTest() { ads.AddListener(recorder); }
  // The destructor's body runs while all the members still live, so the service lets go of the
  // recorder before either is destroyed.
  ~AdServiceTest() override { ads.RemoveListener(recorder); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  /// Initialises and runs until every placement is ready, notifications delivered and taken.
  void StartReady() {
    ads.Initialize("1234", false);
    // Frames for the delay plus three for rounding and for the notifications, which come a frame
    // late: a delay of 0.5 s gives 30 + 3 = 33. The delay is read from the policy in force, so a
    // test that needs its own policy sets it before this call.
    Step(static_cast<int>(ads.Policy().readySeconds * 60.0f) + 3);
    ASSERT_TRUE(ads.IsReady("video"));
    recorder.Take();
  }
  void UsePolicy(const AdPolicy& policy) { ads.SetPolicy(policy); }

  // Declared first so that it is destroyed last: the service and the recorder are both built on
  // it.
  Engine engine;
  AdService ads{engine};
  Recorder recorder{engine};
};

TEST_F(AdServiceTest, NotificationsComeOnALaterFrameInTheOrderThingsHappened) {
  StartReady();
  // The next frame to run: the count has already gone up by the time components tick, so the
  // trigger sees this number.
  const std::uint64_t showFrame = engine.FrameCount() + 1;
  auto& trigger = engine.GetScene().CreateObject("Trigger").AddComponent<FrameAction>();
  trigger.atFrame = showFrame;
  trigger.action = [this] {
    ads.Show("rewardedVideo");
    ads.Show("nowhere");
  };
  Step(3);
  // Shows made during frame N are heard in frame N + 1, both of them, with the refused show's
  // error after the first show's finish.
  const std::string next = std::to_string(showFrame + 1);
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                 next + " Start:rewardedVideo",
                                 next + " Finish:rewardedVideo:Finished",
                                 next + " Error:Cannot show 'nowhere': there is no such placement",
                                 next + " Finish:nowhere:Failed",
                             }));
}

TEST_F(AdServiceTest, PlacementsBecomeReadyAfterTheDelayAndAgainAfterEachShow) {
  AdPolicy policy;
  policy.readySeconds = 0.5f;
  UsePolicy(policy);
  ads.Initialize("1234", false);
  EXPECT_TRUE(ads.IsInitialized());
  // Short of the 0.5 s delay; the 12 frames further down bring the total to 36, past it.
  Step(24);  // 0.4 s
  EXPECT_FALSE(ads.IsReady("video"));
  EXPECT_TRUE(recorder.Take().empty());
  Step(12);  // 0.6 s
  EXPECT_TRUE(ads.IsReady("video"));
  EXPECT_TRUE(ads.IsReady("rewardedVideo"));
  EXPECT_TRUE(ads.IsReady("banner"));
  EXPECT_EQ(recorder.TakeEvents(), (std::vector<std::string>{"Ready:video", "Ready:rewardedVideo", "Ready:banner"}));

  ads.Show("video");
  EXPECT_FALSE(ads.IsReady("video")) << "used up by the show";
  EXPECT_TRUE(ads.IsReady("rewardedVideo"));
  // The delay starts over at the show, so the same 24 and 12 frames fall on either side of it
  // again.
  Step(24);
  EXPECT_FALSE(ads.IsReady("video"));
  EXPECT_EQ(recorder.TakeEvents(), (std::vector<std::string>{"Start:video", "Finish:video:Finished"}));
  Step(12);
  EXPECT_TRUE(ads.IsReady("video"));
  EXPECT_EQ(recorder.TakeEvents(), (std::vector<std::string>{"Ready:video"})) << "only the shown one again";
}

struct InstantCase {
  const char* name;
  AdShowResult result;
  // Expected lines in order; a failed result has an error in place of the start.
  std::vector<std::string> events;
};

void PrintTo(const InstantCase& c, std::ostream* out) { *out << c.name; }

class InstantShowTest : public AdServiceTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantShowTest, TheScriptedResultComesWithoutACardOrAPause) {
  AdPolicy policy;
  // The policy's ending stays at its default here; the card tests have to ask for OnScreen.
  policy.instantResult = GetParam().result;
  UsePolicy(policy);
  StartReady();
  ads.Show("rewardedVideo");
  // Looked at before any frame runs, so a card or a pause that lasted for just the call's own
  // frame would be noticed too.
  EXPECT_EQ(ads.Card(), nullptr);
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
  Step();
  EXPECT_EQ(recorder.TakeEvents(), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Results, InstantShowTest,
    ::testing::Values(
        InstantCase{"Finished", AdShowResult::Finished, {"Start:rewardedVideo", "Finish:rewardedVideo:Finished"}},
        InstantCase{"Skipped", AdShowResult::Skipped, {"Start:rewardedVideo", "Finish:rewardedVideo:Skipped"}},
        InstantCase{"Failed",
                    AdShowResult::Failed,
                    {"Error:Cannot show 'rewardedVideo': the video could not be played",
                     "Finish:rewardedVideo:Failed"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct CardCase {
  const char* name;
  const char* placement;
  std::optional<float> closeAt;  // seconds after the show at which the player presses close
  AdShowResult result;
  float secondsUp;  // how long the card stayed
};

void PrintTo(const CardCase& c, std::ostream* out) { *out << c.name; }

class CardTest : public AdServiceTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardTest, ACardPausesTheGameUntilItIsClosedOrItsTimeIsUp) {
  const CardCase& c = GetParam();
  AdPolicy policy;
  policy.ending = AdPolicy::Ending::OnScreen;
  policy.interstitialSeconds = 2.0f;
  policy.skippableAfterSeconds = 1.0f;
  policy.rewardedSeconds = 3.0f;
  UsePolicy(policy);
  StartReady();
  // Neither 0 nor 1, so that restoring the old scale can be told from resetting it to normal
  // speed.
  engine.GetTime().SetTimeScale(0.5f);

  ads.Show(c.placement);
  ASSERT_NE(ads.Card(), nullptr);
  EXPECT_TRUE(ads.BlocksGame());
  EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
  int frames = 0;
  // The cap of 600 frames, 10 s, turns a card that stays up into a failure instead of an endless
  // loop. The card's time has to run on although the game's time scale is 0.
  while (ads.Card() != nullptr && frames < 600) {
    // The press is repeated each frame from `closeAt` on. With 0.2 s and a card skippable after 1
    // s, the presses do nothing until 1 s has passed, and the next one closes it as Skipped.
    if (c.closeAt && ads.Card()->elapsed >= *c.closeAt) ads.Close();
    // A close takes the card away at once, so leave before another frame is run and counted.
    if (ads.Card() == nullptr) break;
    Step();
    ++frames;
  }
  // The slack is a frame and a half: for 2 s, which is 120 frames, 119 to 121 pass.
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, c.secondsUp, 1.5f * kFrame);
  EXPECT_FALSE(ads.BlocksGame());
  EXPECT_EQ(engine.GetTime().TimeScale(), 0.5f) << "the game's own time scale comes back";
  Step();
  EXPECT_EQ(recorder.TakeEvents(), (std::vector<std::string>{std::string("Start:") + c.placement,
                                                             fmt::format("Finish:{}:{}", c.placement,
                                                                         ResultName(c.result))}));
}

// The rewarded card closes at 0.5 s although `skippableAfterSeconds` is 1: that wait binds the
// interstitial card alone.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardTest,
    ::testing::Values(CardCase{"InterstitialRunsOut", "video", std::nullopt, AdShowResult::Finished, 2.0f},
                      CardCase{"InterstitialClosedOnceSkippable", "video", 1.2f, AdShowResult::Skipped, 1.2f},
                      // A press before the close button shows does nothing: it closes when it may.
                      CardCase{"InterstitialCloseTooEarlyWaits", "video", 0.2f, AdShowResult::Skipped, 1.0f},
                      CardCase{"RewardedWatchedToTheEnd", "rewardedVideo", std::nullopt, AdShowResult::Finished, 3.0f},
                      CardCase{"RewardedClosedEarly", "rewardedVideo", 0.5f, AdShowResult::Skipped, 0.5f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct RefusalCase {
  const char* name;
  // Run after the test's policy is in place, so a case may start from that policy and change part
  // of it.
  std::function<void(AdService&)> setUp;
  const char* placement;
  const char* why;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusalTest : public AdServiceTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, AShowThatCannotHappenIsAnErrorAndAFailedFinish) {
  const RefusalCase& c = GetParam();
  AdPolicy policy;
  policy.ending = AdPolicy::Ending::OnScreen;
  UsePolicy(policy);
  c.setUp(ads);
  // Half a second, enough for the default delay to pass, so a refusal comes from the case's own
  // reason and not from a placement still waiting.
  Step(30);
  recorder.Take();
  ads.Show(c.placement);
  Step();
  // No start line: a refused show goes straight from its error to a failed finish, so a caller
  // that waits for the finish is answered anyway.
  EXPECT_EQ(recorder.TakeEvents(),
            (std::vector<std::string>{fmt::format("Error:Cannot show '{}': {}", c.placement, c.why),
                                      fmt::format("Finish:{}:Failed", c.placement)}));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        RefusalCase{"NotInitialised", [](AdService&) {}, "video", "the ad service is not initialised"},
        RefusalCase{"UnknownPlacement", [](AdService& s) { s.Initialize("1", false); }, "popup",
                    "there is no such placement"},
        RefusalCase{"BannerPlacement", [](AdService& s) { s.Initialize("1", false); }, "banner",
                    "it is a banner placement"},
        RefusalCase{"NotReadyYet",
                    [](AdService& s) {
                      // A copy with one field changed, which keeps the OnScreen ending set by the
                      // test. The 60 s delay is far beyond the 30 frames that are run.
                      AdPolicy slow = s.Policy();
                      slow.readySeconds = 60.0f;
                      s.SetPolicy(slow);
                      s.Initialize("1", false);
                    },
                    "video", "it is not ready"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Another card up: the one refusal that needs a show first.
TEST_F(AdServiceTest, ASecondShowWhileACardIsUpIsRefused) {
  AdPolicy policy;
  policy.ending = AdPolicy::Ending::OnScreen;
  UsePolicy(policy);
  StartReady();
  ads.Show("video");
  // No frame runs between the two shows, so the refusal depends on the card being up and not on
  // its start having been delivered.
  ads.Show("rewardedVideo");
  Step();
  EXPECT_EQ(recorder.TakeEvents(),
            (std::vector<std::string>{"Start:video", "Error:Cannot show 'rewardedVideo': another ad is on the screen",
                                      "Finish:rewardedVideo:Failed"}));
  // The refused show leaves the first card in place, which is also why the first video has no
  // finish line yet.
  EXPECT_EQ(ads.Card()->placementId, "video");
}

// Two separate switches, the stored setting and the policy; each case turns off one and leaves the
// other on, so either alone must be enough.
struct OffCase {
  const char* name;
  bool stored;
  bool policyReady;
};

void PrintTo(const OffCase& c, std::ostream* out) { *out << c.name; }

class AdsOffTest : public AdServiceTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(AdsOffTest, NoPlacementIsEverReady) {
  // Stored before Initialize, as a setting kept from an earlier run would be.
  if (GetParam().stored) engine.Settings().SetInt(AdService::kAdsOffKey, 1);
  AdPolicy policy;
  policy.placementsReady = GetParam().policyReady;
  UsePolicy(policy);
  ads.Initialize("1234", false);
  // Two seconds, several times the half second within which other tests see the placements ready.
  Step(120);
  for (const char* id : {"video", "rewardedVideo", "banner"}) EXPECT_FALSE(ads.IsReady(id)) << id;
  EXPECT_TRUE(recorder.Take().empty()) << "no ready notification";
  ads.SetBannerPosition(BannerPosition::BottomCenter);
  ads.ShowBanner("banner");
  ads.Show("video");
  EXPECT_FALSE(ads.BannerShown());
  EXPECT_EQ(ads.Card(), nullptr);
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Switches, AdsOffTest,
                         ::testing::Values(OffCase{"StoredSetting", true, true}, OffCase{"CommandLine", false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AdServiceTest, ABannerShowsWhenReadyAtItsPositionAndSaysNothing) {
  ads.Initialize("1234", false);
  ads.ShowBanner("banner");
  EXPECT_FALSE(ads.BannerShown()) << "not ready yet";
  Step(30);
  recorder.Take();
  ads.SetBannerPosition(BannerPosition::TopLeft);
  ads.ShowBanner("banner");
  EXPECT_TRUE(ads.BannerShown());
  EXPECT_EQ(ads.GetBannerPosition(), BannerPosition::TopLeft);
  EXPECT_TRUE(ads.IsReady("banner")) << "a banner is not used up";
  Step();
  EXPECT_TRUE(recorder.Take().empty()) << "a banner never starts or finishes";
}

TEST_F(AdServiceTest, ALateListenerHearsWhatIsReadyAlready) {
  StartReady();
  Recorder late(engine);
  ads.AddListener(late);
  // Adding the same listener twice counts once: the lines below hold each ready notification a
  // single time.
  ads.AddListener(late);
  Step();
  EXPECT_EQ(late.TakeEvents(), (std::vector<std::string>{"Ready:video", "Ready:rewardedVideo", "Ready:banner"}));
  EXPECT_TRUE(recorder.Take().empty()) << "meant for the newcomer alone";
  // `late` is a local and dies before the fixture's service, so it has to be taken off the list
  // here.
  ads.RemoveListener(late);
}

TEST_F(AdServiceTest, AListenerRemovedDuringANotificationHearsNoMore) {
  StartReady();
  Recorder second(engine);
  ads.AddListener(second);
  ads.RemoveListener(recorder);
  ads.AddListener(recorder);  // now after `second`, with its own ready notifications queued
  // Delivers the ready notifications queued by the two additions, so the lines compared later come
  // from the show alone.
  Step();
  recorder.Take();
  second.Take();
  // The first notification of the frame takes `recorder` away: `second` hears the rest alone.
  second.onNext = [this] { ads.RemoveListener(recorder); };
  ads.Show("video");
  Step();
  EXPECT_EQ(second.TakeEvents(), (std::vector<std::string>{"Start:video", "Finish:video:Finished"}));
  // Start and finish are due in the same frame, so the removal during the start must hold for the
  // rest of that delivery as well.
  EXPECT_EQ(recorder.TakeEvents(), (std::vector<std::string>{})) << "second hears first: recorder never does";
  // `recorder` is already off the list and the fixture's destructor removes it again, so removing
  // an absent listener has to be accepted.
  ads.RemoveListener(second);
}

TEST_F(AdServiceTest, ARegistrationGoesWithItsHolderAndOutlivesTheService) {
  Recorder held(engine);
  {
    // Leaving the inner scope destroys the registration, which takes `held` off the service
    // without a call to RemoveListener.
    AdListenerRegistration registration;
    registration.Set(ads, held);
    ads.Initialize("1234", false);
    Step(30);
    EXPECT_FALSE(held.Take().empty());
  }
  // This show would queue a start and a finish, so silence from `held` means it is no longer
  // registered.
  ads.Show("video");
  Step();
  EXPECT_TRUE(held.Take().empty());

  AdListenerRegistration outliving;
  {
    // Declared before the service so that the service is destroyed first, while its engine still
    // exists.
    Engine other;
    auto gone = std::make_unique<AdService>(other);
    outliving.Set(*gone, held);
  }
  outliving.Reset();  // the service went first: nothing to touch
}

}  // namespace
}  // namespace tumble
