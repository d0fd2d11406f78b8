/*
 * Runs the same batch of tweens twice through one engine and checks that the second round makes no
 * heap allocation. The replaced operator new feeds one counter for the whole program, and the test
 * reads it just before the second batch starts and again after its frames, so starting, advancing
 * and finishing tweens all fall inside the measured stretch. The first round has to end before
 * that, because it is the one allowed to allocate.
 */
#include "tween/TweenSystem.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// Every heap allocation of this test program is counted, so a test can see a stretch that allocates nothing.
namespace {
std::uint64_t allocations = 0;

void* Allocate(std::size_t size) {
  ++allocations;
  // malloc may answer a request for zero bytes with null, which would look like a failure here, so
  // an empty request asks for one byte.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace tumble {
namespace {

struct Targets {
  float alpha = 0.0f;
  glm::vec2 offset{0.0f};
  glm::vec4 colour{0.0f};
  glm::vec3 shaken{1.0f, 2.0f, 3.0f};
  float first = 0.0f;
  float second = 0.0f;
  int callbacks = 0;
};

/// One of everything the interface uses at once: value tweens, a shake, an object tween and a sequence.
void StartBatch(TweenSystem& tweens, Targets& t, SceneObject& box) {
  // Both rounds must begin from the same values, and the callback count has to cover one round
  // only.
  t = Targets{};
  box.SetLocalScale(glm::vec3(1.0f));
  tweens.To([&t] { return t.alpha; }, [&t](float v) { t.alpha = v; }, 1.0f, 0.5f)
      .SetDelay(0.25f)
      .SetLoops(2)
      .OnComplete([&t] { ++t.callbacks; });
  tweens.To([&t] { return t.offset; }, [&t](const glm::vec2& v) { t.offset = v; }, glm::vec2(1.0f), 0.5f)
      .SetEase(Ease::OutElastic);
  tweens.To([&t] { return t.colour; }, [&t](const glm::vec4& v) { t.colour = v; }, glm::vec4(1.0f), 0.75f);
  tweens.Shake([&t] { return t.shaken; }, [&t](const glm::vec3& v) { t.shaken = v; }, 0.5f, glm::vec3(0.2f));
  tweens.ScaleTo(box, 2.0f, 0.5f);
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(tweens.To([&t] { return t.first; }, [&t](float v) { t.first = v; }, 1.0f, 0.25f))
      .AppendInterval(0.25f)
      .AppendCallback([&t] { ++t.callbacks; })
      .Insert(0.1f, tweens.To([&t] { return t.second; }, [&t](float v) { t.second = v; }, 1.0f, 0.5f))
      .OnComplete([&t] { ++t.callbacks; });
}

TEST(TweenAllocation, ASecondRoundOfTweensAllocatesNothing) {
  Engine engine;
  TweenSystem tweens(engine);
  SceneObject& box = engine.GetScene().CreateObject("Box");
  Targets targets;
  StartBatch(tweens, targets, box);
  // 90 frames make 1.5 s. The longest entry ends at 1.25 s: a delay of 0.25 s and two loops of 0.5
  // s.
  for (int frame = 0; frame < 90; ++frame) engine.RunFrame(1.0f / 60.0f);
  ASSERT_EQ(tweens.ActiveCount(), 0u);

  const std::uint64_t before = allocations;
  StartBatch(tweens, targets, box);
  const std::size_t started = tweens.ActiveCount();
  for (int frame = 0; frame < 90; ++frame) engine.RunFrame(1.0f / 60.0f);
  // Taken before the checks below, so nothing they allocate is counted.
  const std::uint64_t made = allocations - before;

  EXPECT_EQ(made, 0u);
  // Three value tweens, the shake, the scale tween and the sequence; the two tweens inside the
  // sequence are not counted on their own.
  EXPECT_EQ(started, 6u);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_EQ(targets.alpha, 1.0f);
  EXPECT_EQ(targets.colour, glm::vec4(1.0f));
  EXPECT_EQ(targets.shaken, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(targets.second, 1.0f);
  // One from the looped tween, which completes once for both loops, one from the sequence's
  // callback step and one from the sequence's own completion.
  EXPECT_EQ(targets.callbacks, 3);
  EXPECT_EQ(box.LocalScale(), glm::vec3(2.0f));
}

}  // namespace
}  // namespace tumble
