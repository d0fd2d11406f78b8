#pragma once

#include "engine/EngineSystem.h"
#include "engine/Input.h"
#include "engine/Ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {

class Engine;

/// How a shown ad ended.
enum class AdShowResult : std::uint8_t { Failed, Skipped, Finished };

/// What a placement shows.
enum class AdFormat : std::uint8_t {
  Interstitial,  ///< a full-screen card the player may close after a while
  Rewarded,      ///< a full-screen card with a countdown; only watching it to the end counts
  Banner,        ///< a strip at a screen position, over the game, that stays
};

/// Where the banner strip sits on the screen.
enum class BannerPosition : std::uint8_t { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };

/// What the ad service tells the game, in this slot order. Every call comes on the main thread, from the
/// service's Animate of a frame after the one that caused it, in the order things happened.
class AdServiceListener {
public:
  virtual ~AdServiceListener() = default;
  /// `placementId` can be shown now.
  virtual void OnAdsReady(std::string_view placementId) = 0;
  /// Something went wrong; `message` says what.
  virtual void OnAdsDidError(std::string_view message) = 0;
  /// `placementId` went on the screen.
  virtual void OnAdsDidStart(std::string_view placementId) = 0;
  /// `placementId` is off the screen again (or never got there: Failed).
  virtual void OnAdsDidFinish(std::string_view placementId, AdShowResult result) = 0;
};

/// One placement of the game's account: its id and what it shows.
struct AdPlacement {
  std::string id;
  AdFormat format = AdFormat::Interstitial;
};

/// How the stand-in behaves: what a real service's account and network would decide.
struct AdPolicy {
  /// How a full-screen show ends.
  enum class Ending : std::uint8_t {
    OnScreen,  ///< a card stays over the paused game until the player closes it or its time runs out
    Instant,   ///< at once, with `instantResult`: no card and no pause (headless runs, tests)
  };

  bool placementsReady = true;  ///< false: no placement ever becomes ready (the promotion cards are off)
  float readySeconds = 0.25f;   ///< real seconds from initialising, or from the end of a show, to ready
  Ending ending = Ending::Instant;
  AdShowResult instantResult = AdShowResult::Finished;
  float interstitialSeconds = 6.0f;    ///< an interstitial card finishes by itself after this
  float skippableAfterSeconds = 3.0f;  ///< an interstitial card can be closed (skipped) from then on
  float rewardedSeconds = 8.0f;        ///< a rewarded card's countdown; closing it earlier skips it
};

/// The full-screen ad on the screen now.
struct AdCard {
  std::string placementId;
  AdFormat format = AdFormat::Interstitial;
  float elapsed = 0.0f;        ///< real seconds it has been up
  float length = 0.0f;         ///< it finishes by itself at this
  float closableAfter = 0.0f;  ///< closing works from this on (0 for rewarded cards: closing skips them)
};

/// The video-ad service, kept on this machine: the game initialises it with its id, asks whether a
/// placement is ready, shows one, and places and shows a banner; listeners hear what happened on a later
/// frame. Placements become ready `readySeconds` after initialising, and again after each show.
///
/// A full-screen show (OnScreen ending) puts a card over the game, which someone draws from `Card()` (the
/// service draws nothing; the window's interface does). While it is up the game's time scale is 0, and the
/// window hands its input to `CardInput()` instead of the game (`BlocksGame()`); closing the card, or its
/// time running out, brings both back. Times run on real (unscaled) seconds, so they pass while the game
/// is paused.
///
/// The promotion cards can be turned off for good by the stored setting kAdsOffKey (read at Initialize)
/// or for a run by the policy; then no placement is ever ready, and a show fails.
class AdService : public EngineSystem {
public:
  /// Settings-store key: a non-zero integer turns every placement off.
  static constexpr std::string_view kAdsOffKey = "AdsOff";

  explicit AdService(Engine& engine, AdPolicy policy = {});
  ~AdService() override;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  /// The engine's ad service, or nullptr when it has none.
  static AdService* Of(Engine& engine);

  // Set-up: the app and tests, before the game initialises the service.
  const AdPolicy& Policy() const { return policy; }
  void SetPolicy(const AdPolicy& value) { policy = value; }
  /// The account's placements; by default "video" (interstitial), "rewardedVideo" and "banner".
  void SetPlacements(std::vector<AdPlacement> value);

  // The game's side.
  /// `listener` hears every notification from now on, and first, on the next frame, one OnAdsReady for
  /// each placement that is ready already. Adding one twice adds it once.
  void AddListener(AdServiceListener& listener);
  /// Safe during a notification; queued notifications meant for it alone are dropped.
  void RemoveListener(AdServiceListener& listener);
  /// Starts the service for the account `gameId` (not empty; an empty one is an error notification).
  /// Later calls change nothing.
  void Initialize(std::string_view gameId, bool testMode);
  bool IsInitialized() const { return initialized; }
  bool TestMode() const { return testMode; }
  /// Whether `placementId` can be shown now.
  bool IsReady(std::string_view placementId) const;
  /// Shows an interstitial or rewarded placement. One that cannot be shown (not initialised, unknown, a
  /// banner, not ready, another card up) gives an error and a Failed finish.
  void Show(std::string_view placementId);
  void SetBannerPosition(BannerPosition position) { bannerPosition = position; }
  /// Shows the banner of `placementId` at the banner position, until the run ends; an error notification
  /// when it is not a ready banner placement. Showing it again changes nothing.
  void ShowBanner(std::string_view placementId);

  // The screen's side.
  /// The card up now, or nullptr.
  const AdCard* Card() const { return card ? &*card : nullptr; }
  /// While a card is up the game gets neither time nor input.
  bool BlocksGame() const { return card.has_value(); }
  /// Whether the player may close the card now.
  bool CanClose() const { return card && card->elapsed >= card->closableAfter; }
  /// The player closed the card: it ends as skipped. Ignored while it cannot be closed.
  void Close();
  /// Where the window puts its input while a card is up.
  Input& CardInput() { return cardInput; }
  bool BannerShown() const { return bannerShown; }
  BannerPosition GetBannerPosition() const { return bannerPosition; }

  /// Delivers the notifications of earlier frames, then advances readiness and the card by the frame's
  /// real time.
  void Animate(float deltaTime) override;

private:
  struct Placement {
    AdPlacement config;
    bool ready = false;
    double readyAt = -1.0;  // the service clock at which it becomes ready; negative: not coming
  };
  enum class Kind : std::uint8_t { Ready, Error, Start, Finish };
  struct Notification {
    Kind kind = Kind::Ready;
    std::string text;  // the placement id, or the error message
    AdShowResult result = AdShowResult::Failed;
    AdServiceListener* only = nullptr;  // when meant for one listener alone
    std::uint64_t frame = 0;            // queued in this frame; delivered in a later one
    bool dropped = false;               // its one listener left during the delivery
  };

  Placement* Find(std::string_view placementId);
  const Placement* Find(std::string_view placementId) const;
  bool AdsOff() const { return !policy.placementsReady || storedOff; }
  void ScheduleReady(Placement& placement);
  void Queue(Kind kind, std::string_view text, AdShowResult result = AdShowResult::Failed,
             AdServiceListener* only = nullptr);
  void Refuse(std::string_view placementId, std::string_view why);
  void EndCard(AdShowResult result);
  void Deliver();
  void Notify(AdServiceListener& listener, const Notification& notification);

  Engine& engine;
  AdPolicy policy;
  std::vector<Placement> placements;
  std::vector<AdServiceListener*> listeners;  // in the order added; nullptr where one left mid-delivery
  std::vector<Notification> queue;            // oldest first
  std::vector<Notification> delivering;       // scratch of Deliver, kept for its capacity
  bool inDelivery = false;
  bool initialized = false;
  bool testMode = false;
  bool storedOff = false;  // the stored setting, as read at Initialize
  double clock = 0.0;      // real seconds counted by Animate
  std::optional<AdCard> card;
  float timeScaleBeforeCard = 1.0f;
  bool bannerShown = false;
  BannerPosition bannerPosition = BannerPosition::BottomCenter;
  Input cardInput;
};

/// One listener's registration with the ad service, held by the listener: it is removed when the holder
/// goes (or Reset), and nothing is touched when the service went first.
class AdListenerRegistration {
public:
  AdListenerRegistration() = default;
  ~AdListenerRegistration() { Reset(); }
  AdListenerRegistration(const AdListenerRegistration&) = delete;
  AdListenerRegistration& operator=(const AdListenerRegistration&) = delete;

  /// Adds `listener` to `service`, dropping any registration held before.
  void Set(AdService& service, AdServiceListener& listener);
  void Reset();

private:
  Ref<AdService> service;
  AdServiceListener* listener = nullptr;
};

}  // namespace tumble
