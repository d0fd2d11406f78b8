#pragma once

#include <chrono>
#include <optional>

namespace tumble {

/// The wall clock in UTC. Reads the system clock unless a test has set it to a fixed time.
class UtcClock {
public:
  using TimePoint = std::chrono::system_clock::time_point;

  /// The current UTC time: the fixed time when one is set, else the system clock.
  TimePoint Now() const { return fixed ? *fixed : std::chrono::system_clock::now(); }
  /// Freezes the clock at `time` (tests).
  void Set(TimePoint time) { fixed = time; }
  /// Moves a frozen clock forward; freezes it at the current time first if it was running.
  void Advance(std::chrono::system_clock::duration by) { fixed = Now() + by; }
  /// Back to the system clock.
  void UseSystemTime() { fixed.reset(); }

private:
  std::optional<TimePoint> fixed;  // set by tests
};

}  // namespace tumble
