#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tumble {

/// Entries named by (slot, generation) handles, so that a handle kept after its entry ended reads as stale
/// instead of reaching whatever took the slot next. Acquire hands out a free slot (or grows); Release ends
/// the entry, which bumps the slot's generation, and puts the slot back on its free list. A live entry's
/// generation is never 0, so a zeroed handle names nothing.
///
/// Entries sit in fixed blocks that never move: a reference to one stays valid while the pool grows, even
/// from inside a callback that acquires. Growing is the only time the pool allocates; acquiring, releasing
/// and resolving after that allocate nothing. An entry keeps what its last user left in it (a vector's
/// capacity, for one): the user resets what matters. Slots belong to one of `kKinds` kinds from the time
/// they are made and are reused only by their own kind, so that what one kind keeps (a sequence's step
/// list) is there for the next of the same kind. Single-threaded.
template <class T, std::size_t kKinds = 1>
class HandlePool {
  static_assert(kKinds >= 1 && kKinds <= 256, "a slot keeps its kind in a byte");

public:
  HandlePool() = default;
  HandlePool(const HandlePool&) = delete;
  HandlePool& operator=(const HandlePool&) = delete;

  /// A live entry: the slot freed last of `kind`, or a new one.
  std::uint32_t Acquire(std::size_t kind = 0);
  /// Ends the entry at once (handles to it read as stale) but keeps the slot out of use until Free, for a
  /// caller that is still inside the entry.
  void Retire(std::uint32_t slot);
  /// Puts a retired slot back on its kind's free list.
  void Free(std::uint32_t slot);
  /// Retire, then Free.
  void Release(std::uint32_t slot) {
    Retire(slot);
    Free(slot);
  }

  /// The live entry named by (slot, generation), or nullptr once it has ended.
  const T* Resolve(std::uint32_t slot, std::uint32_t generation) const;
  T* Resolve(std::uint32_t slot, std::uint32_t generation) {
    return const_cast<T*>(std::as_const(*this).Resolve(slot, generation));
  }

  /// Any slot below Size(), live or not.
  T& operator[](std::uint32_t slot) { return At(slot).value; }
  const T& operator[](std::uint32_t slot) const { return At(slot).value; }
  bool IsLive(std::uint32_t slot) const { return At(slot).live; }
  /// The generation a handle to the slot's current (or next) entry carries.
  std::uint32_t Generation(std::uint32_t slot) const { return At(slot).generation; }

  /// Slots made so far (live, retired or free); slots are numbered from 0.
  std::uint32_t Size() const { return size; }
  std::size_t LiveCount() const { return live; }

private:
  struct Entry {
    T value{};
    std::uint32_t generation = 1;
    bool live = false;
    std::uint8_t kind = 0;
  };

  // About 4 KiB a block, a power of two entries so that a slot splits into block and index by shifts.
  static constexpr std::uint32_t kBlockSize =
      static_cast<std::uint32_t>(std::bit_floor(std::max<std::size_t>(8, 4096 / sizeof(Entry))));
  static constexpr std::uint32_t kBlockShift = static_cast<std::uint32_t>(std::countr_zero(kBlockSize));

  Entry& At(std::uint32_t slot) {
    assert(slot < size);
    return blocks[slot >> kBlockShift][slot & (kBlockSize - 1)];
  }
  const Entry& At(std::uint32_t slot) const {
    assert(slot < size);
    return blocks[slot >> kBlockShift][slot & (kBlockSize - 1)];
  }

  std::vector<std::unique_ptr<Entry[]>> blocks;
  std::array<std::vector<std::uint32_t>, kKinds> freeSlots;  // each kind's, last freed at the back
  std::uint32_t size = 0;
  std::size_t live = 0;
};

template <class T, std::size_t kKinds>
const T* HandlePool<T, kKinds>::Resolve(std::uint32_t slot, std::uint32_t generation) const {
  if (slot >= size) return nullptr;
  const Entry& entry = At(slot);
  return entry.live && entry.generation == generation ? &entry.value : nullptr;
}

template <class T, std::size_t kKinds>
std::uint32_t HandlePool<T, kKinds>::Acquire(std::size_t kind) {
  assert(kind < kKinds);
  std::vector<std::uint32_t>& free = freeSlots[kind];
  std::uint32_t slot = 0;
  if (free.empty()) {
    if (size == blocks.size() * kBlockSize) {
      blocks.push_back(std::make_unique<Entry[]>(kBlockSize));
      // Every slot may be freed at once: room for all of them, so that Free never allocates.
      for (std::vector<std::uint32_t>& list : freeSlots) list.reserve(blocks.size() * kBlockSize);
    }
    slot = size++;
    At(slot).kind = static_cast<std::uint8_t>(kind);
  } else {
    slot = free.back();
    free.pop_back();
  }
  Entry& entry = At(slot);
  assert(!entry.live);
  entry.live = true;
  ++live;
  return slot;
}

template <class T, std::size_t kKinds>
void HandlePool<T, kKinds>::Retire(std::uint32_t slot) {
  Entry& entry = At(slot);
  assert(entry.live);
  entry.live = false;
  if (++entry.generation == 0) entry.generation = 1;  // 0 is the empty handle
  --live;
}

template <class T, std::size_t kKinds>
void HandlePool<T, kKinds>::Free(std::uint32_t slot) {
  const Entry& entry = At(slot);
  assert(!entry.live);
  freeSlots[entry.kind].push_back(slot);
}

}  // namespace tumble
