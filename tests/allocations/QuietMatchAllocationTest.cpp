// A chick match in steady play allocates nothing on the heap: counted through the benchmarks' operator new,
// over the frames that bench/MatchEvents.h calls quiet (no chick spawned, no meal of the bull, no change of
// bull, nobody knocked over, in the frame or the one before).

#include "AllocationCounter.h"
#include "MatchEvents.h"

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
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

Count CountQuietAllocations(std::uint32_t seed) {
  Engine engine(EngineOptions{.seed = seed});
  GameSystems systems(engine);
  RegisterContent(engine);
  AutoplayInput autoplay(engine);
  engine.SetInputBackend(&autoplay);
  EXPECT_TRUE(engine.LoadSceneNow(std::string(kGamePlaySceneName)));
  const LevelManager* manager = engine.GetScene().FindComponent<LevelManager>();
  EXPECT_NE(manager, nullptr);
  Count count;
  if (manager == nullptr) return count;
  for (int i = 0; i < kWarmFrames; ++i) engine.RunFrame(kFrame);
  bench::MatchEvents events(engine.GetScene(), *manager);
  for (int frame = 0; frame < kCountedFrames; ++frame) {
    events.Before();
    const std::uint64_t before = bench::AllocationCount();
    engine.RunFrame(kFrame);
    const std::uint64_t made = bench::AllocationCount() - before;
    if (!events.Quiet()) continue;
    ++count.quietFrames;
    count.allocations += made;
    if (made > 0 && count.firstFrame < 0) count.firstFrame = kWarmFrames + frame;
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
