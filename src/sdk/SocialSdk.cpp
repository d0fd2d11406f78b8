/*
 * Completes initialisations one frame or more after they were asked for, and writes app
 * activations to a log as JSON lines. Initialize only queues the callback with the current frame
 * number; Animate later takes out the entries from earlier frames and calls them in order. Logging
 * an activation is independent of that and happens at once, whether or not an initialisation has
 * completed.
 */
#include "sdk/SocialSdk.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>

namespace tumble {

SocialSdk::SocialSdk(Engine& owner) : engine(owner) { owner.AddSystem(*this); }

SocialSdk::~SocialSdk() { engine.RemoveSystem(*this); }

SocialSdk* SocialSdk::Of(Engine& engine) { return engine.FindSystem<SocialSdk>(); }

void SocialSdk::Initialize(InitCallback done) {
  ++initializeCount;
  pending.push_back(Pending{.done = std::move(done), .frame = engine.FrameCount()});
}

std::string SocialSdk::ActivationLine(UtcClock::TimePoint time) {
  using namespace std::chrono;
  // Rounds down to the whole second, so 12:00:00.9 is written as 12:00:00; taking the day off then
  // leaves the time of day.
  const auto second = floor<seconds>(time);
  const auto day = floor<days>(second);
  const year_month_day date{day};
  const hh_mm_ss clock{second - day};
  return fmt::format(R"({{"time": "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", "event": "activate_app"}})",
                     static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), clock.hours().count(), clock.minutes().count(),
                     clock.seconds().count());
}

void SocialSdk::LogAppActivation() {
  ++activationCount;
  if (eventLog.empty()) return;
  std::error_code error;
  // A failure here is not handled on its own: the file then fails to open, and the check after the
  // close catches it.
  if (eventLog.has_parent_path()) std::filesystem::create_directories(eventLog.parent_path(), error);
  std::ofstream file(eventLog, std::ios::binary | std::ios::app);
  file << ActivationLine(engine.Clock().Now()) << '\n';
  // Closing flushes the buffered line, so a failed write shows in the stream's state before it is
  // tested.
  file.close();
  if (!file && !writeFailureLogged) {
    Log::Warning("Social SDK: cannot append to '{}'; app activations are not kept", eventLog.string());
    writeFailureLogged = true;
  }
}

void SocialSdk::Animate(float /*deltaTime*/) {
  const std::uint64_t now = engine.FrameCount();
  // Entries are queued in frame order, so the first one not from an earlier frame ends the due
  // range: with frames 4, 4, 5 in frame 5, two complete.
  const auto due = std::find_if(pending.begin(), pending.end(), [now](const Pending& p) { return p.frame >= now; });
  if (due == pending.begin()) return;
  completing.clear();
  std::move(pending.begin(), due, std::back_inserter(completing));
  pending.erase(pending.begin(), due);
  // Set before the callbacks run, so that they already see the SDK as initialised.
  initialized = true;
  // A callback may start another initialisation: it joins `pending` and completes on a later frame.
  for (Pending& done : completing) {
    if (done.done) done.done();
  }
  completing.clear();
}

}  // namespace tumble
