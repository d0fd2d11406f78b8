// A chick match in steady play allocates nothing on the heap: counted through the benchmarks' operator new,
// over frames in which the match had no event (no chick spawned, no meal of the bull, no change of bull) nor
// in the frame before, when what an event made joins the physics world and is first activated.

#include "AllocationCounter.h"

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"
#include "content/Content.h"
#include "game/match/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmFrames = 60 * 8;     // the start tap, the countdown and 4 s of play: every buffer grown
constexpr int kCountedFrames = 60 * 12;  // steady play

struct Count {
  std::uint64_t allocations = 0;
  int quietFrames = 0;
  int firstFrame = -1;  // the first quiet frame that allocated
};

int SmashPoints(const LevelManager& manager) {
  int total = 0;
  for (const auto& [character, points] : manager.SmashCounterTable()) total += points;
  return total;
}

Count CountQuietAllocations(std::uint32_t seed) {
  Engine engine(EngineOptions{.seed = seed});
  GameSystems systems(engine);
  RegisterContent(engine);
  AutoplayInput autoplay(engine);
  engine.SetInputBackend(&autoplay);
  EXPECT_TRUE(engine.LoadSceneNow(std::string(kFirstScene)));
  const LevelManager* manager = engine.GetScene().FindComponent<LevelManager>();
  EXPECT_NE(manager, nullptr);
  Count count;
  if (manager == nullptr) return count;
  for (int i = 0; i < kWarmFrames; ++i) engine.RunFrame(kFrame);
  bool eventBefore = true;
  for (int frame = 0; frame < kCountedFrames; ++frame) {
    const int spawned = manager->ChicksSpawned();
    const int smashed = SmashPoints(*manager);
    const CharacterThirdPerson* owner = manager->CurrentBullOwner();
    const std::uint64_t before = bench::AllocationCount();
    engine.RunFrame(kFrame);
    const std::uint64_t made = bench::AllocationCount() - before;
    const bool event = manager->ChicksSpawned() != spawned || SmashPoints(*manager) != smashed ||
                       manager->CurrentBullOwner() != owner;
    if (!event && !eventBefore) {
      ++count.quietFrames;
      count.allocations += made;
      if (made > 0 && count.firstFrame < 0) count.firstFrame = kWarmFrames + frame;
    }
    eventBefore = event;
  }
  return count;
}

class QuietMatch : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(QuietMatch, AllocatesNothingBetweenEvents) {
  const Count count = CountQuietAllocations(GetParam());
  EXPECT_GT(count.quietFrames, kCountedFrames / 2) << "the stretch should be mostly steady play";
  EXPECT_EQ(count.allocations, 0u) << "first at frame " << count.firstFrame;
}

INSTANTIATE_TEST_SUITE_P(Seeds, QuietMatch, ::testing::Values(1u, 2u));

}  // namespace
}  // namespace tumble::test
