#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/RoutineScheduler.h"

#include <array>
#include <exception>
#include <new>

namespace tumble {

namespace {

// Size classes of 64 bytes doubling up to 8 KiB; bigger frames go straight to the heap.
constexpr std::size_t kSmallestBlock = 64;
constexpr int kClassCount = 8;

struct FreeBlock {
  FreeBlock* next = nullptr;
};

// Blocks a class takes from the heap at once, in one piece.
constexpr std::size_t kSlabBlocks = 8;

/// Carves a slab of blocks of class `c` onto its free list.
void AddSlab(FreeBlock*& head, int c) {
  const std::size_t block = kSmallestBlock << c;
  auto* slab = static_cast<unsigned char*>(::operator new(block * kSlabBlocks));
  for (std::size_t i = 0; i < kSlabBlocks; ++i) {
    auto* freed = new (slab + i * block) FreeBlock{head};
    head = freed;
  }
}

std::array<FreeBlock*, kClassCount>& FreeLists() {
  // Every class starts with a slab (about 130 KiB in all), so the first routine of a kind started in steady
  // play (a character's first action) does not reach the heap; the pool never gives blocks back.
  static std::array<FreeBlock*, kClassCount> lists = [] {
    std::array<FreeBlock*, kClassCount> made{};
    for (int c = 0; c < kClassCount; ++c) AddSlab(made[static_cast<std::size_t>(c)], c);
    return made;
  }();
  return lists;
}

int ClassOf(std::size_t size) {
  std::size_t block = kSmallestBlock;
  for (int c = 0; c < kClassCount; ++c, block *= 2) {
    if (size <= block) return c;
  }
  return -1;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  const int c = ClassOf(size);
  if (c < 0) return ::operator new(size);
  FreeBlock*& head = FreeLists()[static_cast<std::size_t>(c)];
  if (head == nullptr) AddSlab(head, c);
  FreeBlock* block = head;
  head = block->next;
  return block;
}

void RoutineFramePool::Free(void* block, std::size_t size) {
  const int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = FreeLists()[static_cast<std::size_t>(c)];
  FreeLists()[static_cast<std::size_t>(c)] = freed;
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error("A routine stopped on an exception: {}", error.what());
  } catch (...) {
    Log::Error("A routine stopped on an unknown exception");
  }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& routine) {
  return {this, 2, 0.0f, scheduler->StartChild(slot, std::move(routine))};
}

bool Routine::promise_type::Awaiter::await_ready() const noexcept {
  return kind == 2 && !promise->scheduler->IsRunning(other);
}

bool Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<promise_type>) noexcept {
  RoutineScheduler& scheduler = *promise->scheduler;
  switch (kind) {
    case 0: scheduler.WaitFrames(promise->slot); break;
    case 1: scheduler.WaitSeconds(promise->slot, seconds); break;
    default: scheduler.WaitFor(promise->slot, other); break;
  }
  return true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();  // never started
}

}  // namespace tumble
