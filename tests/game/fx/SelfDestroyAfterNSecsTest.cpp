/*
 * Measures in which frame an object with a self-destroy timer disappears. The tests step the
 * engine in quarter seconds through one helper, which watches a Ref and returns the engine's frame
 * count once it reads false. One test walks a table of durations and time scales with a fresh
 * engine for each row; the other adds timers after frames have already run.
 */
#include "game/fx/SelfDestroyAfterNSecs.h"

#include "engine/Engine.h"
#include "engine/Template.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tumble::test {
namespace {

/// Frames of a quarter second: sums of them are exact, so "at least NSecs" is probed at its boundary.
constexpr float kQuarter = 0.25f;

/// The frame (from 1) at the end of which the object is gone; 0 when it outlives `limit` frames.
std::uint64_t FrameOfDestruction(Engine& engine, const Ref<SceneObject>& object, int limit = 40) {
  for (int i = 0; i < limit; ++i) {
    engine.RunFrame(kQuarter);
    if (!object) return engine.FrameCount();
  }
  // No real result can be 0, since a frame has run before the count is read.
  return 0;
}

TEST(SelfDestroyAfterNSecsTest, TheObjectGoesAtTheEndOfTheFirstFrameWhoseGameTimeReachesNSecs) {
  struct Case {
    const char* name;
    float nSecs;
    float timeScale;
    std::uint64_t frame;
  };
  // A frame adds 0.25 s times the time scale: 0.9 s is passed at 1.0 s in frame 4, 1.1 s at 1.25 s
  // in frame 5, and at half speed eight steps of 0.125 s make 1 s.
  const Case cases[] = {
      {"0 s: the first frame", 0.0f, 1.0f, 1},
      {"the default second: exactly at four quarters", 1.0f, 1.0f, 4},
      {"just under a boundary", 0.9f, 1.0f, 4},
      {"just over a boundary", 1.1f, 1.0f, 5},
      {"half speed: game time counts", 1.0f, 0.5f, 8},
      {"a paused game keeps it", 1.0f, 0.0f, 0},
      {"paused, 0 s still goes at once", 0.0f, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.GetTime().SetTimeScale(c.timeScale);
    SceneObject& effect = engine.GetScene().CreateObject("Effect");
    engine.GetScene().CreateObject("Spark", &effect);
    auto& timer = effect.AddComponent<SelfDestroyAfterNSecs>();
    if (c.nSecs != 1.0f) timer.NSecs = c.nSecs;  // otherwise the default stands
    const Ref<SceneObject> object = &effect;
    EXPECT_EQ(FrameOfDestruction(engine, object), c.frame);
    if (c.frame != 0) {
      EXPECT_EQ(engine.GetScene().ObjectCount(), 0u) << "its children go with it";
    }
  }
}

TEST(SelfDestroyAfterNSecsTest, AddedAtRunTimeItCountsFromItsOwnFirstFrameAndAnEffectTemplateEndsWhole) {
  Engine engine;
  Scene& scene = engine.GetScene();
  SceneObject& late = scene.CreateObject("Late");
  engine.RunFrame(kQuarter);
  engine.RunFrame(kQuarter);
  late.AddComponent<SelfDestroyAfterNSecs>().NSecs = 0.5f;
  const Ref<SceneObject> lateRef = &late;
  // The helper returns the engine's total, so 2 earlier frames plus 2 for the 0.5 s give 4.
  EXPECT_EQ(FrameOfDestruction(engine, lateRef), 4u) << "two frames after it was added, not at once";

  Template puff;
  puff.name = "Puff";
  puff.build = [](SceneObject& root) {
    root.AddComponent<SelfDestroyAfterNSecs>().NSecs = 0.75f;
    root.GetScene().CreateObject("Smoke", &root);
  };
  const Ref<SceneObject> instance = &scene.Instantiate(puff);
  const std::uint64_t built = engine.FrameCount();
  // 0.75 s takes three quarter-second frames, counted on from the total at instantiation.
  EXPECT_EQ(FrameOfDestruction(engine, instance), built + 3);
  EXPECT_EQ(scene.FindObject("Smoke"), nullptr);
}

}  // namespace
}  // namespace tumble::test
