#include "game/ui/CountDownDisplay.h"

#include "game/match/LevelManager.h"

#include "engine/Log.h"
#include "widgets/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tumble {

namespace {

// Far beyond any phase; keeps the hundredths inside a long long.
constexpr double kLongestShownSeconds = 1.0e12;

}  // namespace

void CountDownDisplay::SyncWithTimer(const LevelManager& manager) {
  if (SyncTimer) StopRoutine(SyncTimer);
  if (!timerField) Log::Warning("Countdown display '{}' has no timer label to write", Object().Name());
  SyncTimer = StartRoutine(FollowTimer(Ref<const LevelManager>(manager)));
}

void CountDownDisplay::OnDestroy() {
  if (SyncTimer) StopRoutine(SyncTimer);
}

Routine CountDownDisplay::FollowTimer(Ref<const LevelManager> manager) {
  while (const LevelManager* source = manager.Get()) {
    const float time = source->Timer();
    if (TextLabel* label = timerField.Get()) label->SetText(GetFormattedTimer(time));
    // Written as "not at or above", so a NaN timer ends the following too.
    if (!(time >= 0.0f)) co_return;
    co_await NextFrame{};
  }
}

std::string_view CountDownDisplay::GetFormattedTimer(float time) {
  // Negative readings (and -0 and NaN) show as 0 instead of "-0" or "-00.02".
  const double shown = time > 0.0f ? std::min(static_cast<double>(time), kLongestShownSeconds) : 0.0;
  int written = 0;
  if (Continuous) {
    // A float times 100 is exact in a double, so halves round away from zero as they read.
    const long long hundredths = std::llround(shown * 100.0);
    written = std::snprintf(formatted.data(), formatted.size(), "%02lld.%02lld", hundredths / 100, hundredths % 100);
  } else {
    written = std::snprintf(formatted.data(), formatted.size(), "%lld", static_cast<long long>(std::ceil(shown)));
  }
  if (written < 0 || static_cast<std::size_t>(written) >= formatted.size()) {
    Log::Error("Countdown display '{}' could not format {} seconds", Object().Name(), time);
    return Continuous ? "00.00" : "0";
  }
  return {formatted.data(), static_cast<std::size_t>(written)};
}

}  // namespace tumble
