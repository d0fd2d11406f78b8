/*
 * Simulates an ad service: placements become ready after a wait, a shown ad is a timed card that
 * stops the game's clock, and listeners hear of it all through a queue. Calls such as Show and
 * Initialize only change state and queue notifications; Animate delivers those from earlier
 * frames, then advances the waits and the open card. Callbacks therefore never run inside the call
 * that caused them. Placements, queue, card and the service's own real-time clock are the shared
 * state.
 */
#include "sdk/AdService.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace tumble {

namespace {

std::vector<AdPlacement> DefaultPlacements() {
  return {{"video", AdFormat::Interstitial}, {"rewardedVideo", AdFormat::Rewarded}, {"banner", AdFormat::Banner}};
}

}  // namespace

AdService::AdService(Engine& owner, AdPolicy startPolicy) : engine(owner), policy(startPolicy) {
  SetPlacements(DefaultPlacements());
  owner.AddSystem(*this);
}

AdService::~AdService() {
  // Without this, destroying the service under an open card would leave the game's clock stopped.
  if (card) engine.GetTime().SetTimeScale(timeScaleBeforeCard);
  engine.RemoveSystem(*this);
}

AdService* AdService::Of(Engine& engine) { return engine.FindSystem<AdService>(); }

// Replaces the whole list, so pointers obtained from Find before this call no longer hold. Before
// Initialize nothing is scheduled, as Initialize does that for the placements it finds.
void AdService::SetPlacements(std::vector<AdPlacement> value) {
  placements.clear();
  for (AdPlacement& placement : value) placements.push_back(Placement{.config = std::move(placement)});
  if (initialized) {
    for (Placement& placement : placements) ScheduleReady(placement);
  }
}

// Gives the first match, so a second placement with the same id is never reached; nullptr when
// there is none.
AdService::Placement* AdService::Find(std::string_view placementId) {
  for (Placement& placement : placements) {
    if (placement.config.id == placementId) return &placement;
  }
  return nullptr;
}

const AdService::Placement* AdService::Find(std::string_view placementId) const {
  for (const Placement& placement : placements) {
    if (placement.config.id == placementId) return &placement;
  }
  return nullptr;
}

// Stores a bare pointer without owning it, so a listener must be removed before it dies. Adding
// one twice has no effect.
void AdService::AddListener(AdServiceListener& listener) {
  if (std::find(listeners.begin(), listeners.end(), &listener) != listeners.end()) return;
  listeners.push_back(&listener);
  // A listener that comes late (a scene loaded after the service started) still learns what is ready.
  for (const Placement& placement : placements) {
    // Addressed to the newcomer alone, so the others do not hear Ready again. The result is a
    // filler that Notify ignores for this kind.
    if (placement.ready) Queue(Kind::Ready, placement.config.id, AdShowResult::Failed, &listener);
  }
}

void AdService::RemoveListener(AdServiceListener& listener) {
  const auto it = std::find(listeners.begin(), listeners.end(), &listener);
  if (it == listeners.end()) return;
  // Deliver walks this list by index, so erasing during a delivery would shift the entries and
  // skip a listener.
  if (inDelivery) {
    *it = nullptr;  // compacted when the delivery ends
  } else {
    listeners.erase(it);
  }
  std::erase_if(queue, [&listener](const Notification& n) { return n.only == &listener; });
  // Flagged rather than erased, because Deliver is iterating over this batch. Together with the
  // purge of the queue this keeps notifications from reaching a listener that has gone.
  for (Notification& n : delivering) {
    if (n.only == &listener) n.dropped = true;
  }
}

void AdService::Initialize(std::string_view gameId, bool test) {
  if (initialized) return;
  // An empty id leaves the service uninitialised, so a later call with a proper id can still start
  // it.
  if (gameId.empty()) {
    Queue(Kind::Error, "The ad service needs a game id to start");
    return;
  }
  initialized = true;
  testMode = test;
  storedOff = engine.Settings().GetInt(kAdsOffKey, 0) != 0;
  for (Placement& placement : placements) ScheduleReady(placement);
}

bool AdService::IsReady(std::string_view placementId) const {
  const Placement* placement = Find(placementId);
  return initialized && !AdsOff() && placement != nullptr && placement->ready;
}

void AdService::ScheduleReady(Placement& placement) {
  placement.ready = false;
  // Measured on the service's clock: at clock 10 with a wait of 2 s, Animate raises ready on the
  // first tick that reaches 12.
  placement.readyAt = clock + static_cast<double>(policy.readySeconds);
}

// Copies the text, so the caller's view may end at once. The frame stamps never fall along the
// queue, and Deliver's search relies on that order.
void AdService::Queue(Kind kind, std::string_view text, AdShowResult result, AdServiceListener* only) {
  queue.push_back(Notification{.kind = kind, .text = std::string(text), .result = result, .only = only,
                               .frame = engine.FrameCount()});
}

// Queues a failed Finish after the error, so a caller waiting for the end of an ad is answered
// even though no Start came.
void AdService::Refuse(std::string_view placementId, std::string_view why) {
  Queue(Kind::Error, fmt::format("Cannot show '{}': {}", placementId, why));
  Queue(Kind::Finish, placementId, AdShowResult::Failed);
}

void AdService::Show(std::string_view placementId) {
  Placement* placement = Find(placementId);
  if (!initialized) return Refuse(placementId, "the ad service is not initialised");
  // Must precede the format test, which dereferences the placement.
  if (placement == nullptr) return Refuse(placementId, "there is no such placement");
  if (placement->config.format == AdFormat::Banner) return Refuse(placementId, "it is a banner placement");
  if (card) return Refuse(placementId, "another ad is on the screen");
  if (!IsReady(placementId)) return Refuse(placementId, "it is not ready");

  placement->ready = false;
  // Instant ads open no card and leave the time scale alone; Start and Finish are queued in the
  // same frame and go out in one batch. The placement starts its wait again even when the result
  // is a failure.
  if (policy.ending == AdPolicy::Ending::Instant) {
    if (policy.instantResult == AdShowResult::Failed) {
      Refuse(placementId, "the video could not be played");
    } else {
      Queue(Kind::Start, placementId);
      Queue(Kind::Finish, placementId, policy.instantResult);
    }
    ScheduleReady(*placement);
    return;
  }

  const bool rewarded = placement->config.format == AdFormat::Rewarded;
  card = AdCard{.placementId = std::string(placementId),
                .format = placement->config.format,
                .length = rewarded ? policy.rewardedSeconds : policy.interstitialSeconds,
                .closableAfter = rewarded ? 0.0f : policy.skippableAfterSeconds};
  Time& time = engine.GetTime();
  // The refusal above when a card is open matters here: a second card would save the 0 set by the
  // first, and the game would stay stopped.
  timeScaleBeforeCard = time.TimeScale();
  time.SetTimeScale(0.0f);
  Queue(Kind::Start, placementId);
}

// Failures queue an error but no Finish, unlike Show, and showing a banner does not use up its
// readiness.
void AdService::ShowBanner(std::string_view placementId) {
  const Placement* placement = Find(placementId);
  if (placement == nullptr || placement->config.format != AdFormat::Banner) {
    Queue(Kind::Error, fmt::format("Cannot show '{}' as a banner: it is no banner placement", placementId));
    return;
  }
  if (!IsReady(placementId)) {
    Queue(Kind::Error, fmt::format("Cannot show the banner '{}': it is not ready", placementId));
    return;
  }
  bannerShown = true;
}

void AdService::Close() {
  if (CanClose()) EndCard(AdShowResult::Skipped);
}

// Needs an open card. The card is reset last because its placement id is read on the way.
void AdService::EndCard(AdShowResult result) {
  Queue(Kind::Finish, card->placementId, result);
  // The lookup can fail if SetPlacements replaced the list while the card was open.
  if (Placement* placement = Find(card->placementId)) ScheduleReady(*placement);
  engine.GetTime().SetTimeScale(timeScaleBeforeCard);
  card.reset();
}

void AdService::Animate(float /*deltaTime*/) {
  // Runs before the clock moves, so what this tick queues below waits for a later frame.
  Deliver();

  // Real time: a card pauses the game's clock, not this one.
  const float seconds = engine.GetTime().UnscaledDeltaTime();
  clock += static_cast<double>(seconds);
  for (Placement& placement : placements) {
    // A negative readyAt means no wait is pending.
    if (placement.readyAt < 0.0 || clock < placement.readyAt) continue;
    placement.readyAt = -1.0;
    // The wait is already marked as spent, so with ads off the placement stays unready until
    // something schedules it again.
    if (AdsOff()) continue;
    placement.ready = true;
    Queue(Kind::Ready, placement.config.id);
  }
  if (card) {
    card->elapsed += seconds;
    if (card->elapsed >= card->length) EndCard(AdShowResult::Finished);
  }
}

void AdService::Deliver() {
  const std::uint64_t now = engine.FrameCount();
  // Finds the first notification that is not from an earlier frame. In frame 8 a queue stamped 6,
  // 7, 8 delivers the first two and keeps the last.
  const auto due = std::find_if(queue.begin(), queue.end(), [now](const Notification& n) { return n.frame >= now; });
  if (due == queue.begin()) return;
  delivering.clear();
  // Moved into a member rather than a local, so that RemoveListener can flag entries during the
  // callbacks.
  std::move(queue.begin(), due, std::back_inserter(delivering));
  queue.erase(queue.begin(), due);

  // Listeners may add or remove listeners and queue more (those wait for the next frame).
  inDelivery = true;
  for (const Notification& notification : delivering) {
    if (notification.dropped) continue;
    if (notification.only != nullptr) {
      Notify(*notification.only, notification);
      continue;
    }
    // Read anew for each notification: a listener added in a callback misses the current broadcast
    // but hears later ones in the batch. Indexing also survives the list growing.
    const std::size_t count = listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (AdServiceListener* listener = listeners[i]) Notify(*listener, notification);
    }
  }
  inDelivery = false;
  // Clears out the entries that RemoveListener nulled during the loop.
  std::erase(listeners, nullptr);
  delivering.clear();
}

void AdService::Notify(AdServiceListener& listener, const Notification& notification) {
  switch (notification.kind) {
    case Kind::Ready: listener.OnAdsReady(notification.text); break;
    case Kind::Error: listener.OnAdsDidError(notification.text); break;
    case Kind::Start: listener.OnAdsDidStart(notification.text); break;
    case Kind::Finish: listener.OnAdsDidFinish(notification.text, notification.result); break;
  }
}

void AdListenerRegistration::Set(AdService& target, AdServiceListener& who) {
  // Leaves the previous service first, so one registration holds at most one listener.
  Reset();
  target.AddListener(who);
  service = target;
  listener = &who;
}

void AdListenerRegistration::Reset() {
  // The listener pointer is read only when there is still a service, and Set fills in both
  // together. Calling Reset again does nothing.
  if (AdService* target = service.Get()) target->RemoveListener(*listener);
  service.Reset();
  listener = nullptr;
}

}  // namespace tumble
