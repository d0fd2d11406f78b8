#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace tumble {
namespace {

using Clock = FramePacer::Clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

Clock::time_point At(double milliseconds) {
  return Clock::time_point{} + std::chrono::duration_cast<Clock::duration>(Milliseconds(milliseconds));
}

double MillisecondsOf(Clock::time_point time) { return Milliseconds(time - Clock::time_point{}).count(); }

// One run of frames on a made-up clock: each frame starts at `start` ms asking for `rate` frames per second.
TEST(FramePacer, DeltaIsClampedAndCappedFramesKeepASchedule) {
  constexpr double kSixtieth = 1000.0 / 60.0;
  const struct {
    const char* name;
    double start;
    int rate;
    float delta;                      // seconds handed to the engine
    std::optional<double> deadline;  // ms
  } frames[] = {
      {"first frame counts from the pacer's start", 5.0, 60, 0.005f, 5.0 + kSixtieth},
      // Woke 1 ms after its deadline: the next deadline is one period after the last, not after the wake.
      {"late wake keeps the schedule", 5.0 + kSixtieth + 1.0, 60, 0.001f * static_cast<float>(kSixtieth + 1.0),
       5.0 + 2.0 * kSixtieth},
      {"on time", 5.0 + 2.0 * kSixtieth, 60, 0.001f * static_cast<float>(kSixtieth - 1.0), 5.0 + 3.0 * kSixtieth},
      // Half a second behind: the delta is clamped and the schedule restarts instead of rushing frames.
      {"stall", 600.0, 60, FramePacer::kMaxFrameSeconds, 600.0 + kSixtieth},
      {"new rate restarts the schedule", 610.0, 30, 0.010f, 610.0 + 1000.0 / 30.0},
      {"uncapped", 620.0, 0, 0.010f, std::nullopt},
      {"capped again starts from now", 700.0, 60, 0.080f, 700.0 + kSixtieth},
      {"a clock that went back reads 0", 690.0, 0, 0.0f, std::nullopt},
  };
  FramePacer pacer(At(0.0));
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.name);
    EXPECT_NEAR(pacer.BeginFrame(At(frame.start), frame.rate), frame.delta, 1e-6f);
    const std::optional<Clock::time_point> deadline = pacer.Deadline();
    ASSERT_EQ(deadline.has_value(), frame.deadline.has_value());
    if (deadline) {
      EXPECT_NEAR(MillisecondsOf(*deadline), *frame.deadline, 1e-3);
    }
  }
}

}  // namespace
}  // namespace tumble
