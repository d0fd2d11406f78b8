#pragma once

#include "game/match/LevelManager.h"
#include "game/ui/CountDownDisplay.h"

#include "engine/Ref.h"
#include "engine/Time.h"

#include <optional>

namespace tumble::test {

/// A match manager without a match, for the views that only read its timer. The test sets the timer, or
/// begins a phase: in the next frame tick the timer is set and the display synchronised, from inside the
/// frame as the real manager does, and from the frame after it counts down by frame time.
class TimerSource : public LevelManager {
public:
  void SetTimer(float seconds) { timer = seconds; }
  void BeginPhase(float seconds, CountDownDisplay& target) {
    phaseSeconds = seconds;
    display = target;
  }

  bool counting = false;

protected:
  void OnFirstActivation() override {}  // no roster to build
  void OnFrameTick() override {
    if (phaseSeconds) {
      timer = *phaseSeconds;
      phaseSeconds.reset();
      counting = true;
      if (CountDownDisplay* target = display.Get()) target->SyncWithTimer(*this);
      return;
    }
    if (counting) timer -= GetTime().DeltaTime();
  }

private:
  std::optional<float> phaseSeconds;
  Ref<CountDownDisplay> display;
};

}  // namespace tumble::test
