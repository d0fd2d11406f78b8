// The effect pieces of the renderer: the particle pool (its capacity, emission by rate and bursts, one-shot
// and looping cycles, motion against the analytic fall, play state without anyone looking), the frame they
// are laid out into (a quad per particle facing the camera, alpha back to front then additive), trails,
// and the overlay confetti. Frames are collected by a recording null backend, which looks at them.

#include "AllocationCounter.h"

#include "render/Camera.h"
#include "render/NullRenderBackend.h"
#include "render/ParticleSystem.h"
#include "render/RenderSystem.h"
#include "render/ScreenParticleEffect.h"
#include "render/SpriteRenderer.h"
#include "render/TrailRenderer.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Scene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// An engine whose render system looks at its frames (or not), with a camera at the origin looking along +z.
class EffectsFixture : public ::testing::Test {
protected:
  // HeadlessEffects passes false here; the other tests in this file keep the default and have
  // their frames looked at.
  explicit EffectsFixture(bool looking = true)
      : render(engine, std::make_unique<NullRenderBackend>(looking)) {
    engine.GetInput().SetScreenSize({1280, 720});
    engine.GetScene().CreateObject("Camera").AddComponent<Camera>();
  }

  // Puts a particle system on an object of its own and hands back a reference to the component,
  // which the object keeps. The position is set before the component is added, so the system
  // starts life in its place. The settings come by value, so a test can pass the same ones again.
  ParticleSystem& Emitter(ParticleSettings settings, const glm::vec3& at = glm::vec3(0.0f, 0.0f, 10.0f)) {
    SceneObject& object = engine.GetScene().CreateObject("Emitter");
    object.SetPosition(at);
    return object.AddComponent<ParticleSystem>(std::move(settings));
  }
  // Time in these tests is counted in frames of 1/60 s: 30 frames make the 0.5 s cycle that Burst
  // sets, 60 make a second.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  // The cast holds because the constructor gives the render system a NullRenderBackend and nothing
  // here replaces it.
  const NullRenderBackend& Backend() { return static_cast<const NullRenderBackend&>(render.Backend()); }

  // Must stay declared before `render`, which is built from it and has to be destroyed first.
  Engine engine;
  RenderSystem render;
};

/// Bursts into a pool, once.
ParticleSettings Burst(std::uint32_t capacity, std::uint32_t count, float lifetime = 5.0f) {
  // With no rate and no loop, the count after the first frame comes from the burst alone. Equal
  // lifetime bounds make the particles die together, and the default of 5 s outlasts the tests
  // that count the living.
  ParticleSettings s;
  s.capacity = capacity;
  s.looping = false;
  s.duration = 0.5f;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, count}};
  s.startLifetime = {lifetime, lifetime};
  return s;
}

// `alive` is what the burst alone leaves in the pool, the smaller of capacity and burst: 10 of 64,
// 8 of 20, 1 of 3.
struct CapacityCase {
  const char* name;
  std::uint32_t capacity;
  std::uint32_t burst;
  std::uint32_t alive;
};
void PrintTo(const CapacityCase& c, std::ostream* out) { *out << c.name; }

class PoolCapacity : public EffectsFixture, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(PoolCapacity, ABurstFillsThePoolAndNoFurther) {
  const CapacityCase& c = GetParam();
  ParticleSystem& particles = Emitter(Burst(c.capacity, c.burst));
  EXPECT_EQ(particles.Capacity(), c.capacity);
  Frames(1);
  EXPECT_EQ(particles.ParticleCount(), c.alive);
  // More than any capacity in the table, so it tops up whatever room the burst left, 54 places in
  // the first case. The count is read with no frame between, so Emit has to work at once.
  particles.Emit(1000);
  EXPECT_EQ(particles.ParticleCount(), c.capacity) << "a full pool takes nothing more";
  // The backend's counts belong to the last frame drawn, so another frame is needed before the
  // topped-up pool shows in them.
  Frames(1);
  EXPECT_EQ(Backend().LastCounts().effectQuads, c.capacity) << "a quad per live particle";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PoolCapacity,
                         ::testing::Values(CapacityCase{"BurstFitsThePool", 64, 10, 10},
                                           CapacityCase{"BurstOverflowsThePool", 8, 20, 8},
                                           CapacityCase{"PoolOfOne", 1, 3, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

using ParticleSystemTest = EffectsFixture;

TEST_F(ParticleSystemTest, AOneShotStopsPlayingAtTheEndOfItsCycleAndDiesWithItsLastParticle) {
  ParticleSystem& particles = Emitter(Burst(32, 32, 1.0f));
  EXPECT_TRUE(particles.IsPlaying()) << "plays when enabled";
  // The checks stand at 29 and 31 frames and avoid the 30th, where the summed float steps could
  // fall on either side of 0.5 s.
  Frames(29);  // 0.48 s of the 0.5 s cycle
  EXPECT_TRUE(particles.IsPlaying());
  Frames(2);
  EXPECT_FALSE(particles.IsPlaying()) << "the cycle is over";
  EXPECT_TRUE(particles.IsAlive()) << "its particles live on";
  EXPECT_EQ(particles.ParticleCount(), 32u);
  Frames(27);  // 0.95 s since the burst
  EXPECT_EQ(particles.ParticleCount(), 32u);
  // 62 frames in all. The burst came in the first, so its particles are now past their 1 s.
  Frames(4);
  EXPECT_EQ(particles.ParticleCount(), 0u) << "each lived its second";
  EXPECT_FALSE(particles.IsAlive());
  // A second more is two cycle lengths, enough for a system that wrongly looped to show a new
  // burst.
  Frames(60);
  EXPECT_EQ(particles.ParticleCount(), 0u) << "and nothing more comes";
}

TEST_F(ParticleSystemTest, ALoopingSystemFiresItsBurstEveryCycleAndEmitsAtItsRate) {
  // Room for 1000 and a life of 5 s keep the pool's limit and deaths out of the sums below.
  ParticleSettings s = Burst(1000, 5);
  s.looping = true;
  s.rateOverTime = 30.0f;
  ParticleSystem& particles = Emitter(s);
  Frames(45);  // into the second cycle of 0.5 s: two bursts and 0.75 s of rate
  EXPECT_TRUE(particles.IsPlaying());
  // Bursts at 0 s and 0.5 s give 10, the rate gives 22.5. The margin of 1 covers the half
  // particle, which can't be counted.
  EXPECT_NEAR(static_cast<float>(particles.ParticleCount()), 2 * 5 + 30 * 0.75f, 1.0f);
  particles.Stop();
  const std::uint32_t before = particles.ParticleCount();
  // The oldest particle is 1.75 s old after this, well inside its 5 s, so a change in the count
  // could only come from emission or a wrong removal.
  Frames(60);
  EXPECT_EQ(particles.ParticleCount(), before) << "stopped: no more come, the living stay";
  particles.Clear();
  EXPECT_EQ(particles.ParticleCount(), 0u);
  particles.Play();
  // One frame at 30 per second is due half a particle, so the burst stands alone. A fraction
  // carried over from before the stop could make it 6.
  Frames(1);
  EXPECT_EQ(particles.ParticleCount(), 5u) << "played again, the cycle starts with its burst";
}

TEST_F(ParticleSystemTest, AParticleFallsAsGravityAndDragSay) {
  ParticleSettings s = Burst(1, 1);
  // Equal bounds fix the start speed, the v0 of the formula below, at 4.
  s.startSpeed = {4.0f, 4.0f};
  s.shape = EmitterShape::Box;  // straight along the emitter's up
  // A box without size puts the birth exactly at the emitter, here the origin, so the quad's
  // centre is the distance travelled.
  s.boxSize = glm::vec3(0.0f);
  s.gravity = {0.0f, -9.81f, 0.0f};
  s.drag = 0.5f;
  ParticleSystem& particles = Emitter(s, glm::vec3(0.0f));
  Frames(61);  // born in the first frame, then a second
  std::array<EffectQuad, 1> quad{};
  // Called directly with a right and up axis in place of a camera's, so the emitter may share the
  // origin with the fixture's camera.
  particles.WriteQuads(quad, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  // Under v' = g - k v from v0: y(t) = g t / k + (v0 - g / k)(1 - e^(-k t)) / k.
  const float t = 1.0f;
  const float g = -9.81f;
  const float k = 0.5f;
  // In numbers: -19.62 + 23.62 * 0.3935 / 0.5, about -1.03. Without drag it would be 4 - 4.905,
  // about -0.91.
  const float expected = g * t / k + (4.0f - g / k) * (1.0f - std::exp(-k * t)) / k;
  // Stepped at 1/60 s the path strays from the curve by about a step's worth of speed times the time.
  EXPECT_NEAR(quad[0].centre.y, expected, 0.1f);
  EXPECT_NEAR(quad[0].centre.x, 0.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, TheFrameHoldsQuadsFacingTheCameraAlphaFarToNearThenAdditive) {
  ParticleSettings near = Burst(4, 4);
  near.startSize = {0.5f, 0.5f};
  ParticleSettings far = near;
  ParticleSettings glow = near;
  glow.blend = EffectBlend::Additive;
  // Neither the order of creation (glow, near, far) nor depth alone (glow, far, near) gives the
  // expected far, near, glow. The additive emitter is the farthest, so sorting by depth without
  // regard to blend would put it first.
  Emitter(glow, {0.0f, 0.0f, 30.0f});
  Emitter(near, {0.0f, 0.0f, 5.0f});
  Emitter(far, {0.0f, 0.0f, 20.0f});
  Frames(1);
  const RenderFrame& frame = render.LastFrame();
  ASSERT_EQ(frame.effectBatches.size(), 3u);
  EXPECT_EQ(frame.effectQuads.size(), 12u);
  EXPECT_EQ(frame.effectBatches[0].blend, EffectBlend::Alpha);
  EXPECT_EQ(frame.effectBatches[1].blend, EffectBlend::Alpha);
  EXPECT_EQ(frame.effectBatches[2].blend, EffectBlend::Additive);
  // A batch's `first` indexes the quad array that the batches share. With the camera at the origin
  // looking along +z, a centre's z is its depth.
  const auto depth = [&](const EffectBatch& batch) { return frame.effectQuads[batch.first].centre.z; };
  EXPECT_GT(depth(frame.effectBatches[0]), depth(frame.effectBatches[1])) << "the far one first";
  // Burst sets no texture, so the render system's own dot is expected, compared by address.
  for (const EffectBatch& batch : frame.effectBatches) EXPECT_EQ(batch.texture, &render.SoftDot());
  for (const EffectQuad& quad : frame.effectQuads) {
    EXPECT_NEAR(glm::dot(quad.halfRight, glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-5f) << "in the view's plane";
    // The start size is the full width and a quad holds half axes: 0.5 / 2.
    EXPECT_NEAR(glm::length(quad.halfRight), 0.25f, 1e-5f);
    EXPECT_NEAR(glm::length(quad.halfUp), 0.25f, 1e-5f);
  }
}

TEST_F(ParticleSystemTest, ASpriteFacesTheCameraOrLiesInItsObjectsPlane) {
  SceneObject& object = engine.GetScene().CreateObject("Sprite");
  // The quarter turn lets the two modes be told apart: a quad facing the camera has to ignore it,
  // one in the object's plane has to follow it.
  object.SetPose({1.0f, 2.0f, 8.0f}, Euler(0.0f, 90.0f, 0.0f));
  object.SetLocalScale(glm::vec3(2.0f));
  auto& sprite = object.AddComponent<SpriteRenderer>(nullptr, glm::vec2(1.0f, 0.5f));
  Frames(1);
  ASSERT_EQ(render.LastFrame().effectQuads.size(), 1u);
  // Taken as a copy, since LastFrame shows another frame's quads after the next run.
  EffectQuad quad = render.LastFrame().effectQuads[0];
  EXPECT_LT(glm::distance(quad.centre, glm::vec3(1.0f, 2.0f, 8.0f)), 1e-5f);
  // Half the width of 1 times the scale of 2 is 1; for the height, 0.5 / 2 * 2 is 0.5.
  EXPECT_LT(glm::distance(quad.halfRight, glm::vec3(1.0f, 0.0f, 0.0f)), 1e-5f) << "camera right, scaled";
  EXPECT_LT(glm::distance(quad.halfUp, glm::vec3(0.0f, 0.5f, 0.0f)), 1e-5f);
  sprite.SetFacesCamera(false);
  Frames(1);
  quad = render.LastFrame().effectQuads[0];
  // The scaled half width happens to be 1, so the unit direction can be compared as it is. Another
  // size or scale would need a factor here.
  EXPECT_LT(glm::distance(quad.halfRight, object.TransformDirection({1.0f, 0.0f, 0.0f})), 1e-4f)
      << "the object's own right: turned a quarter about y";
  sprite.SetColour(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  Frames(1);
  EXPECT_TRUE(render.LastFrame().effectQuads.empty()) << "a clear sprite is not drawn";
}

TEST_F(ParticleSystemTest, ATrailLaysAPointPerStepOfItsDistanceAndForgetsItAfterItsTime) {
  SceneObject& object = engine.GetScene().CreateObject("Ball");
  object.SetPosition({0.0f, 0.0f, 10.0f});
  TrailSettings s;
  s.capacity = 8;
  s.time = 0.5f;
  s.minVertexDistance = 0.25f;
  auto& trail = object.AddComponent<TrailRenderer>(s);
  Frames(1);
  EXPECT_EQ(trail.PointCount(), 1u);
  Frames(5);
  EXPECT_EQ(trail.PointCount(), 1u) << "standing still lays nothing";
  // The first point lies at x = 0. Steps to 0.1 and 0.2 fall short of the 0.25 spacing, 0.3 lays a
  // point, and 0.4 is only 0.1 past that one.
  for (int i = 0; i < 4; ++i) {
    object.SetPosition(object.Position() + glm::vec3(0.1f, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_EQ(trail.PointCount(), 2u) << "0.4 m in steps of 0.1: one more at 0.3 m";
  // Each step of 0.5 exceeds the spacing and lays a point. The 20 frames last 0.33 s, less than
  // the 0.5 s a point lives, so it is the capacity that holds the count at 8.
  for (int i = 0; i < 20; ++i) {
    object.SetPosition(object.Position() + glm::vec3(0.5f, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_EQ(trail.PointCount(), 8u) << "kept to its capacity";
  EXPECT_EQ(Backend().LastCounts().ribbonVertices, 18u) << "two per point and two for the head";
  // 31 frames are just over 0.5 s, so even the newest point has run out, and the object stands
  // still, so none is laid in its place.
  Frames(31);
  EXPECT_EQ(trail.PointCount(), 0u) << "each point faded after its half second";
}

TEST_F(ParticleSystemTest, ScreenConfettiComesOnWithItsCannonsAndGoesWhenSwitchedOff) {
  ScreenEffectSettings s;
  s.capacity = 500;
  s.cannonCount = 40;
  s.rainRate = 60.0f;
  SceneObject& object = engine.GetScene().CreateObject("Confetti");
  auto& confetti = object.AddComponent<ScreenParticleEffect>(s);
  Frames(1);
  // Two cannons of 40. The rain, at 60 per second, may add a piece in this same frame, hence no
  // exact count.
  EXPECT_GE(confetti.PieceCount(), 80u) << "both cannons at once";
  // The scene holds no other overlay, so the frame's rectangles are the confetti's alone.
  EXPECT_EQ(Backend().LastCounts().rects, confetti.PieceCount()) << "a piece a rectangle";
  // Switching off has to empty the effect within a frame, not let the pieces fall out of view.
  object.SetActive(false);
  Frames(1);
  EXPECT_EQ(confetti.PieceCount(), 0u);
  EXPECT_EQ(Backend().LastCounts().rects, 0u);
}

TEST_F(ParticleSystemTest, NothingAllocatesWhileEffectsRun) {
  // About 900 particles from the rate (600 * 1.5 s) and 300 from three bursts are alive at once,
  // which stays below the 2000 of the pool.
  ParticleSettings s = Burst(2000, 100, 1.5f);
  s.looping = true;
  s.rateOverTime = 600.0f;
  s.shape = EmitterShape::Cone;
  s.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  s.colourOverLife = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(0.0f)}};
  s.startRotation = {0.0f, 360.0f};
  Emitter(s);
  SceneObject& ball = engine.GetScene().CreateObject("Ball");
  auto& trail = ball.AddComponent<TrailRenderer>(TrailSettings{});
  ball.AddComponent<SpriteRenderer>(nullptr, glm::vec2(1.0f));
  ScreenEffectSettings confetti;
  confetti.capacity = 150;  // full from the cannons on: the overlay's queue is at its size at once
  engine.GetScene().CreateObject("Confetti").AddComponent<ScreenParticleEffect>(confetti);
  // Two seconds of warm-up outlast the 1.5 s lifetime, so births and deaths are in balance before
  // counting starts.
  for (int i = 0; i < 120; ++i) {  // every buffer grows to its size
    ball.SetPosition({std::sin(0.1f * static_cast<float>(i)), 0.0f, 12.0f});
    engine.RunFrame(kFrame);
  }
  const std::uint64_t before = bench::AllocationCount();
  // The index runs on from the warm-up, so the ball's path has no jump in it.
  for (int i = 120; i < 240; ++i) {
    ball.SetPosition({std::sin(0.1f * static_cast<float>(i)), 0.0f, 12.0f});
    engine.RunFrame(kFrame);
  }
  EXPECT_EQ(bench::AllocationCount() - before, 0u);
  // Guards against a hollow pass: a run that drew nothing would allocate nothing either.
  EXPECT_GT(Backend().LastCounts().effectQuads, 500u) << "and they did run";
  EXPECT_GT(trail.PointCount(), 2u);
}

/// Where no one looks at the frames (a headless run).
class HeadlessEffects : public EffectsFixture {
protected:
  HeadlessEffects() : EffectsFixture(false) {}
};

TEST_F(HeadlessEffects, PlayAndStopRunAsUsualButNoParticleIsMade) {
  ParticleSettings s = Burst(64, 64);
  // If looked at, the burst alone would fill the pool of 64, so a count of zero can't come from a
  // lack of emission.
  s.rateOverTime = 100.0f;
  ParticleSystem& particles = Emitter(s);
  Frames(10);
  EXPECT_TRUE(particles.IsPlaying());
  EXPECT_EQ(particles.ParticleCount(), 0u);
  // 31 frames in all, just past the 0.5 s cycle.
  Frames(21);
  EXPECT_FALSE(particles.IsPlaying()) << "the one-shot's cycle ends on time all the same";
  EXPECT_FALSE(particles.IsAlive());
  particles.Play();
  EXPECT_TRUE(particles.IsPlaying());
  // A direct Emit is refused as well, even while the system plays.
  particles.Emit(10);
  EXPECT_EQ(particles.ParticleCount(), 0u);
  particles.Stop();
  EXPECT_FALSE(particles.IsPlaying());
}

}  // namespace
}  // namespace tumble::test
