/*
 * Exercises a pool that hands out slots, each with a generation, so that a slot and generation
 * kept from an earlier use can be told from the current one. Acquire gives a slot and Resolve
 * turns the pair into a pointer, or null when it is stale. Release ends the use and gives the slot
 * back in one go, while Retire and Free do so in two steps. Slots return to the kind they were
 * acquired for.
 */
#include "engine/HandlePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace tumble::test {
namespace {

struct Handle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

// Reads the generation right after acquiring, while the slot is surely in this use; read after a
// release it could belong to another.
template <class Pool>
Handle Take(Pool& pool, std::size_t kind = 0) {
  const std::uint32_t slot = pool.Acquire(kind);
  return {slot, pool.Generation(slot)};
}

TEST(HandlePool, AReleasedEntryReadsStaleAndItsSlotReturnsUnderANewGeneration) {
  HandlePool<int> pool;
  const Handle first = Take(pool);
  pool[first.slot] = 7;
  ASSERT_NE(pool.Resolve(first.slot, first.generation), nullptr);
  EXPECT_EQ(*pool.Resolve(first.slot, first.generation), 7);
  // Zero is kept for the empty handle, so a live entry must not have it, on first use or on reuse.
  EXPECT_NE(first.generation, 0u);

  pool.Release(first.slot);
  EXPECT_EQ(pool.Resolve(first.slot, first.generation), nullptr);
  EXPECT_EQ(pool.LiveCount(), 0u);

  const Handle second = Take(pool);
  EXPECT_EQ(second.slot, first.slot);
  EXPECT_NE(second.generation, first.generation);
  EXPECT_NE(second.generation, 0u);
  pool[second.slot] = 8;
  EXPECT_EQ(pool.Resolve(first.slot, first.generation), nullptr) << "the old handle must not reach the new entry";
  ASSERT_NE(pool.Resolve(second.slot, second.generation), nullptr);
  EXPECT_EQ(*pool.Resolve(second.slot, second.generation), 8);
}

TEST(HandlePool, HandlesThatNeverNamedAnEntryResolveToNothing) {
  HandlePool<int> pool;
  EXPECT_EQ(pool.Resolve(0, 1), nullptr);  // nothing made yet
  const Handle live = Take(pool);
  EXPECT_EQ(pool.Resolve(live.slot, 0), nullptr) << "a zeroed handle is empty";
  EXPECT_EQ(pool.Resolve(live.slot + 1, live.generation), nullptr);
  EXPECT_EQ(pool.Resolve(live.slot, live.generation + 1), nullptr);
}

TEST(HandlePool, ARetiredSlotIsNotReusedUntilFreed) {
  HandlePool<int> pool;
  const Handle retired = Take(pool);
  pool.Retire(retired.slot);
  EXPECT_EQ(pool.Resolve(retired.slot, retired.generation), nullptr) << "stale at once";
  EXPECT_FALSE(pool.IsLive(retired.slot));

  // The retired slot is the only one made so far, so the pool has to grow here.
  const Handle other = Take(pool);
  EXPECT_NE(other.slot, retired.slot);
  pool.Free(retired.slot);
  EXPECT_EQ(Take(pool).slot, retired.slot);
}

TEST(HandlePool, GrowingMovesNoEntryAndReleasingAllLetsThemBeReusedWithoutGrowing) {
  constexpr std::uint32_t kCount = 5000;  // many blocks, whatever the entry size
  HandlePool<std::uint32_t> pool;
  const Handle first = Take(pool);
  pool[first.slot] = 12345;
  // Kept across the growth below: code holding a pointer to a live entry relies on its address
  // staying put.
  const std::uint32_t* firstAddress = pool.Resolve(first.slot, first.generation);

  std::vector<Handle> handles{first};
  std::set<std::uint32_t> slots{first.slot};
  for (std::uint32_t i = 1; i < kCount; ++i) {
    const Handle handle = Take(pool);
    pool[handle.slot] = i;
    handles.push_back(handle);
    slots.insert(handle.slot);
  }
  EXPECT_EQ(slots.size(), kCount) << "every live entry has its own slot";
  EXPECT_EQ(pool.Size(), kCount);
  EXPECT_EQ(pool.LiveCount(), kCount);
  EXPECT_EQ(pool.Resolve(first.slot, first.generation), firstAddress) << "growth moved an entry";
  EXPECT_EQ(*firstAddress, 12345u);
  // Starts at 1 because the first entry holds 12345, not its index.
  for (std::uint32_t i = 1; i < kCount; ++i) {
    const std::uint32_t* value = pool.Resolve(handles[i].slot, handles[i].generation);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(*value, i);
  }

  for (const Handle& handle : handles) pool.Release(handle.slot);
  // As many takes as there were releases, so a single slot not reused would raise Size above
  // kCount.
  for (std::uint32_t i = 0; i < kCount; ++i) Take(pool);
  EXPECT_EQ(pool.Size(), kCount) << "free slots are used before the pool grows";
  // Every slot is in use again, so only the generation keeps the old handles from reaching the new
  // entries.
  for (const Handle& handle : handles) ASSERT_EQ(pool.Resolve(handle.slot, handle.generation), nullptr);
}

TEST(HandlePool, SlotsAreReusedOnlyByTheirOwnKindAndKeepWhatTheyHeld) {
  HandlePool<std::vector<int>, 2> pool;
  const Handle plain = Take(pool, 0);
  const Handle grown = Take(pool, 1);
  // The reserved buffer marks this slot: finding it again shows that Release neither destroys nor
  // resets the value.
  pool[grown.slot].reserve(64);
  pool.Release(plain.slot);
  pool.Release(grown.slot);

  const Handle again = Take(pool, 1);
  EXPECT_EQ(again.slot, grown.slot);
  EXPECT_GE(pool[again.slot].capacity(), 64u) << "the entry keeps its capacity for the next of its kind";
  pool.Release(again.slot);

  EXPECT_EQ(Take(pool, 0).slot, plain.slot);
  // Kind 0 has no free slot left while kind 1 has one. Growing is the right answer, which makes
  // three slots in all.
  const Handle fresh = Take(pool, 0);
  EXPECT_NE(fresh.slot, grown.slot) << "a slot of kind 1 went to kind 0";
  EXPECT_EQ(pool.Size(), 3u);
}

}  // namespace
}  // namespace tumble::test
