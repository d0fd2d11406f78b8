#pragma once

#include <chrono>
#include <optional>

namespace tumble {

/// Real time per frame for a windowed run: the delta handed to the engine, clamped so a stall (a dragged
/// window, a debugger stop) does not dump seconds into physics at once, and the moment a capped frame may
/// end. Capped frames follow a fixed schedule (each deadline one period after the last), so a sleep that
/// wakes a little late is made up by the next frame instead of slowing the average rate; a frame that falls
/// more than a whole period behind restarts the schedule rather than rushing to catch up.
class FramePacer {
public:
  using Clock = std::chrono::steady_clock;

  /// Longest real frame time the engine is told about, in seconds.
  static constexpr float kMaxFrameSeconds = 0.1f;

  /// `start` counts as the start of the frame before the first.
  explicit FramePacer(Clock::time_point start) : previousStart(start) {}

  /// Starts a frame at `now` and returns the seconds since the last frame started, clamped to
  /// [0, kMaxFrameSeconds]. `framesPerSecond` caps this frame's rate; 0 (or less) leaves it uncapped.
  float BeginFrame(Clock::time_point now, int framesPerSecond);
  /// The earliest moment the frame begun last should end (sleep until then); none when uncapped.
  std::optional<Clock::time_point> Deadline() const { return deadline; }

private:
  Clock::time_point previousStart;
  std::optional<Clock::time_point> deadline;
  int scheduledRate = 0;  // the rate `deadline` was scheduled for
};

}  // namespace tumble
