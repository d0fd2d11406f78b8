/*
 * Measures the time between frame starts and moves the deadline on from call to call.
 */
#include "app/FramePacer.h"

#include <algorithm>

namespace tumble {

float FramePacer::BeginFrame(Clock::time_point now, int framesPerSecond) {
  const std::chrono::duration<float> elapsed = now - previousStart;
  previousStart = now;
  const float seconds = std::clamp(elapsed.count(), 0.0f, kMaxFrameSeconds);

  if (framesPerSecond <= 0) {
    deadline.reset();
    scheduledRate = 0;
    return seconds;
  }
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  // At 50 frames per second and a deadline of 100 ms, a frame starting at 103 gets 120, but one
  // starting at 125 gets 145.
  const bool onSchedule = deadline && scheduledRate == framesPerSecond && now - *deadline <= period;
  deadline = (onSchedule ? *deadline : now) + period;
  scheduledRate = framesPerSecond;
  return seconds;
}

}  // namespace tumble
