/*
 * Runs coroutines for components: each started routine gets a pooled record of its owner and what
 * it waits for, and its first step runs inside Start. Awaiters fill in the wait through
 * WaitFrames, WaitSeconds or WaitFor before control returns to Resume, and ResumeDue later resumes
 * the due ones. End frees the record and moves waiters to `ready`, which DrainReady empties.
 * Handles carry a generation, so stale entries in `order` and `ready` are skipped.
 */
#include "engine/RoutineScheduler.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace tumble {

RoutineScheduler::~RoutineScheduler() {
  for (std::uint32_t slot = 0; slot < records.Size(); ++slot) {
    if (records.IsLive(slot)) records[slot].handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  std::coroutine_handle<Routine::promise_type> handle = routine.Release();
  if (!handle) return {};
  if (!owner.Object().ActiveInHierarchy() || owner.IsDestroying()) {
    Log::Warning("A routine cannot start on '{}': the object is inactive or being destroyed", owner.Object().Name());
    handle.destroy();
    return {};
  }
  const std::uint32_t slot = records.Acquire();
  Record& record = records[slot];
  record.handle = handle;
  record.owner = &owner;
  record.running = false;
  record.stopRequested = false;
  record.wait = Wait::Running;
  record.waiters = 0;
  handle.promise().scheduler = this;
  handle.promise().slot = slot;
  ++owner.runningRoutines;
  const RoutineHandle started = HandleOf(slot);
  // Listed before the first step, so a routine precedes the ones it starts. If that step finishes
  // it, the returned handle already reads as not running.
  order.push_back(started);
  Resume(slot);
  return started;
}

RoutineHandle RoutineScheduler::StartChild(std::uint32_t parentSlot, Routine child) {
  return Start(*records[parentSlot].owner, std::move(child));
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Record& record = records[handle.slot];
  record.stopRequested = true;
  // A routine that is still executing cannot have its frame destroyed under it; the flag makes
  // Resume end it once it suspends.
  if (!record.running) End(handle.slot);
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (owner.runningRoutines == 0) return;
  // Mark them all first, so that none of them is woken by the end of another.
  for (std::uint32_t slot = 0; slot < records.Size(); ++slot) {
    if (records.IsLive(slot) && records[slot].owner == &owner) records[slot].stopRequested = true;
  }
  for (std::uint32_t slot = 0; slot < records.Size(); ++slot) {
    const Record& record = records[slot];
    if (records.IsLive(slot) && record.owner == &owner && !record.running) End(slot);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return records.Resolve(handle.slot, handle.generation) != nullptr;
}

void RoutineScheduler::ResumeDue() {
  const std::uint64_t frame = time.FrameCount();
  const double now = time.GameTime();
  DrainReady();
  const std::size_t count = order.size();  // routines started in this phase have run their first step
  for (std::size_t i = 0; i < count; ++i) {
    // Copied by value, for resuming a routine can append to `order` and move its storage.
    const RoutineHandle handle = order[i];
    const Record* record = records.Resolve(handle.slot, handle.generation);
    if (record == nullptr) continue;
    // The frame must have advanced, so a wait of 0 seconds begun in frame 10 resumes in frame 11
    // at the earliest.
    const bool due = (record->wait == Wait::NextFrame && frame > record->frame) ||
                     (record->wait == Wait::Seconds && frame > record->frame && now >= record->until) ||
                     record->wait == Wait::Ready;
    if (!due) continue;
    Resume(handle.slot);
    DrainReady();
  }
  if (orderHasEnded) {
    std::erase_if(order, [this](RoutineHandle handle) { return !IsRunning(handle); });
    orderHasEnded = false;
  }
}

void RoutineScheduler::DrainReady() {
  while (!ready.empty()) {
    const RoutineHandle handle = ready.back();
    ready.pop_back();
    const Record* record = records.Resolve(handle.slot, handle.generation);
    if (record != nullptr && record->wait == Wait::Ready) Resume(handle.slot);
  }
}

void RoutineScheduler::Resume(std::uint32_t slot) {
  // The record stays in place while the routine runs, even if the routines it starts grow the pool.
  Record& record = records[slot];
  record.running = true;
  record.wait = Wait::Running;
  const std::coroutine_handle<Routine::promise_type> handle = record.handle;
  handle.resume();
  record.running = false;
  if (handle.done() || record.stopRequested) End(slot);
}

void RoutineScheduler::End(std::uint32_t slot) {
  Record& record = records[slot];
  const RoutineHandle ended = HandleOf(slot);
  const std::coroutine_handle<Routine::promise_type> handle = record.handle;
  const bool hadWaiters = record.waiters > 0;
  --record.owner->runningRoutines;
  record.handle = {};
  record.owner = nullptr;
  // Released before the frame is destroyed: destructors then see the routine as ended and may
  // start another in this slot, which is why the handle and waiter flag were copied out above.
  records.Release(slot);
  orderHasEnded = true;
  handle.destroy();  // locals' destructors run here; they may start or stop routines

  if (!hadWaiters) return;
  for (std::uint32_t i = 0; i < records.Size(); ++i) {
    Record& waiter = records[i];
    if (records.IsLive(i) && !waiter.stopRequested && waiter.wait == Wait::Routine &&
        waiter.awaited.slot == ended.slot && waiter.awaited.generation == ended.generation) {
      // Waiters are only marked here, after a stop as after a normal finish; DrainReady resumes
      // them, so End never runs their code itself.
      waiter.wait = Wait::Ready;
      ready.push_back(HandleOf(i));
    }
  }
}

void RoutineScheduler::WaitFrames(std::uint32_t slot) {
  Record& record = records[slot];
  record.wait = Wait::NextFrame;
  record.frame = time.FrameCount();
}

void RoutineScheduler::WaitSeconds(std::uint32_t slot, float seconds) {
  Record& record = records[slot];
  record.wait = Wait::Seconds;
  record.frame = time.FrameCount();
  // A 3 second wait begun at game time 10.0 gives 13.0: a frame at 12.99 passes it over, one at
  // 13.02 resumes it.
  record.until = time.GameTime() + static_cast<double>(seconds);
}

// Reached only after await_ready found `other` running, so its record is live. A child that
// finishes in its first step never gets here; its parent continues without suspending.
void RoutineScheduler::WaitFor(std::uint32_t slot, RoutineHandle other) {
  Record& record = records[slot];
  record.wait = Wait::Routine;
  record.awaited = other;
  ++records[other.slot].waiters;
}

}  // namespace tumble
