#pragma once

#include "engine/HandlePool.h"
#include "engine/Routine.h"

#include <coroutine>
#include <cstdint>
#include <vector>

namespace tumble {

class Component;
class Time;

/// Runs the routines of one scene. Routines resume in start order in the routine phase of the frame; a
/// routine that waits for another resumes as soon as that one ends, in the same phase. Stopping a routine
/// destroys its frame at once, or when it next suspends if it is running.
class RoutineScheduler {
public:
  explicit RoutineScheduler(const Time& clock) : time(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the first step of `routine` now. Refused (with a warning) when `owner`'s object is inactive.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Stops the routine if it still runs; a stale or empty handle is ignored.
  void Stop(RoutineHandle handle);
  /// Stops every routine `owner` started.
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  /// Resumes every routine whose wait is over (the frame's routine phase).
  void ResumeDue();
  /// Routines alive now.
  std::size_t RunningCount() const { return records.LiveCount(); }

private:
  friend struct Routine::promise_type::Awaiter;
  friend struct Routine::promise_type;

  enum class Wait : std::uint8_t { Running, NextFrame, Seconds, Routine, Ready };
  struct Record {
    std::coroutine_handle<Routine::promise_type> handle;
    Component* owner = nullptr;
    bool running = false;        // inside resume(): ending it must wait until it suspends
    bool stopRequested = false;
    Wait wait = Wait::Running;
    std::uint64_t frame = 0;     // frame in which the wait began
    double until = 0.0;          // game time at which a Seconds wait ends
    RoutineHandle awaited;       // the routine a Routine wait is for
    std::uint32_t waiters = 0;   // routines waiting for this one
  };

  void Resume(std::uint32_t slot);
  void End(std::uint32_t slot);
  void DrainReady();
  RoutineHandle HandleOf(std::uint32_t slot) const { return {slot, records.Generation(slot)}; }

  // Called from the awaiters of a routine that is suspending.
  void WaitFrames(std::uint32_t slot);
  void WaitSeconds(std::uint32_t slot, float seconds);
  void WaitFor(std::uint32_t slot, RoutineHandle other);
  RoutineHandle StartChild(std::uint32_t parentSlot, Routine child);

  const Time& time;
  HandlePool<Record> records;  // a record is live from Start until End
  std::vector<RoutineHandle> order;  // start order; ended entries are dropped after the phase
  std::vector<RoutineHandle> ready;  // waiters whose awaited routine ended
  bool orderHasEnded = false;
};

}  // namespace tumble
