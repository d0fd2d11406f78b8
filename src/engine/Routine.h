#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tumble {

class RoutineScheduler;
class Routine;

/// `co_await NextFrame{}`: resume in the routine phase of the next frame.
struct NextFrame {};
/// `co_await Seconds{3.0f}`: resume in the routine phase of the first later frame at which this many
/// seconds of game time have passed (at least one frame later, even for 0).
struct Seconds {
  float value = 0.0f;
};

/// Names a started routine so that its owner can stop it or another routine can wait for it. Reads as
/// not running once the routine has finished or been stopped.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: no routine
  explicit operator bool() const { return generation != 0; }
};

/// Fixed-size blocks for routine frames, recycled, and taken from the heap in slabs (one per size class from
/// the start), so that starting routines in steady play does not reach the heap.
class RoutineFramePool {
public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size);
};

/// The return type of a routine: a C++20 coroutine that a component starts with `StartRoutine`. Its first
/// step runs at once, up to its first `co_await`.
class Routine {
public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;  // set when started
    std::uint32_t slot = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) { RoutineFramePool::Free(block, size); }

    struct Awaiter {
      promise_type* promise;
      int kind;           // 0: next frame, 1: seconds, 2: another routine
      float seconds;
      RoutineHandle other;
      bool await_ready() const noexcept;
      bool await_suspend(std::coroutine_handle<promise_type>) noexcept;
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame) { return {this, 0, 0.0f, {}}; }
    Awaiter await_transform(Seconds wait) { return {this, 1, wait.value, {}}; }
    Awaiter await_transform(RoutineHandle routine) { return {this, 2, 0.0f, routine}; }
    /// `co_await SubRoutine()`: starts it under the same owner and waits for it to end.
    Awaiter await_transform(Routine&& routine);
  };

  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle, {}); }

  std::coroutine_handle<promise_type> handle;  // owned until started
};

}  // namespace tumble
