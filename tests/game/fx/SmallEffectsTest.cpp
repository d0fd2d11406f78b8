// The small effect components on their own: the wall flash's four tweens and its end, and the emitter that
// a body's speed switches, in the frame the speed passes 10 m/s.

#include "game/fx/EnableParticleEmitterOnVelocity.h"
#include "game/fx/WallRefectionEffect.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "render/NullRenderBackend.h"
#include "render/ParticleSystem.h"
#include "render/RenderSystem.h"
#include "render/SpriteRenderer.h"
#include "tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace tumble::test {
namespace {

TEST(WallRefectionEffectTest, ItPopsSpreadsFadesAndGoesAfterThreeTenthsOfASecond) {
  Engine engine;
  TweenSystem tweens{engine};
  constexpr float kStep = 0.05f;
  SceneObject& flash = engine.GetScene().CreateObject("Flash");
  SceneObject& core = engine.GetScene().CreateObject("Core", &flash);
  SceneObject& ring = engine.GetScene().CreateObject("Ring", &flash);
  auto& sprite = ring.AddComponent<SpriteRenderer>(nullptr, glm::vec2(1.0f));
  auto& effect = flash.AddComponent<WallRefectionEffect>();
  effect.effect1 = &core;
  effect.effect2 = &ring;
  effect.effect2Sprite = &sprite;
  const Ref<SceneObject> alive = &flash;

  // Three steps of 0.05 s reach 0.15 s, the end of the pop. The fourth, at 0.2 s, lies inside the
  // spread, and the sixth ends it at 0.3 s.
  for (int i = 0; i < 3; ++i) engine.RunFrame(kStep);
  EXPECT_NEAR(core.LocalScale().x, 2.0f, 1e-4f) << "popped to twice its size in 0.15 s";
  EXPECT_NEAR(ring.LocalScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(sprite.Colour().a, 1.0f, 1e-4f) << "the fade waits for the pop";
  engine.RunFrame(kStep);
  // Open bounds, because the ring is between its two sizes here and the exact value depends on the
  // easing.
  EXPECT_GT(ring.LocalScale().x, 2.0f);
  EXPECT_LT(ring.LocalScale().x, 3.0f);
  EXPECT_GT(sprite.Colour().a, 0.0f);
  EXPECT_LT(sprite.Colour().a, 1.0f) << "spreading and fading together";
  EXPECT_NEAR(core.LocalScale().x, 2.0f, 1e-4f) << "the core stays popped";
  engine.RunFrame(kStep);
  // At 0.25 s the flash must still exist; if it were gone, the spread would have been cut short.
  ASSERT_TRUE(alive);
  engine.RunFrame(kStep);
  EXPECT_FALSE(alive) << "gone as the spread ends at 0.3 s";
}

struct SpeedCase {
  const char* name;
  float speed;  // m/s
  bool plays;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class EmitterOnVelocity : public ::testing::TestWithParam<SpeedCase> {
protected:
  // Gravity and drag are off so that the speed a test sets is not changed by them before the
  // switcher reads it. The particle system sits on a child of the ball, and the switcher reaches
  // it through its particle field.
  EmitterOnVelocity() {
    SceneObject& ball = engine.GetScene().CreateObject("Ball");
    ball.AddComponent<SphereCollider>();
    body = &ball.AddComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetDrag(0.0f);
    ParticleSettings sparks;
    sparks.rateOverTime = 600.0f;  // ten a frame
    particles = &engine.GetScene().CreateObject("Sparks", &ball).AddComponent<ParticleSystem>(sparks);
    auto& switcher = ball.AddComponent<EnableParticleEmitterOnVelocity>();
    switcher.particle = particles;
  }

  // The systems are built from engine, so it comes first and is destroyed last. All of them exist
  // before the constructor body adds components.
  Engine engine;
  PhysicsWorld physics{engine};
  RenderSystem render{engine, std::make_unique<NullRenderBackend>()};
  RigidBody* body = nullptr;
  ParticleSystem* particles = nullptr;
};

TEST_P(EmitterOnVelocity, ItPlaysAboveTenMetresASecondFromTheSameFrame) {
  const SpeedCase& c = GetParam();
  // Frames at rest come first, to show that the emitter does not start by itself.
  for (int i = 0; i < 5; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(particles->IsPlaying()) << "at rest";
  EXPECT_EQ(particles->ParticleCount(), 0u);
  // A single frame follows, and at ten particles a frame it is enough to tell a started emitter
  // from a stopped one. The cases 9.9 and 10.1 lie on either side of the 10 m/s limit.
  body->SetVelocity({0.0f, 0.0f, c.speed});
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(particles->IsPlaying(), c.plays);
  EXPECT_EQ(particles->ParticleCount() > 0, c.plays) << "sparks in that very frame, or none";
  body->SetVelocity(glm::vec3(0.0f));
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(particles->IsPlaying()) << "stopped again once slow";
}

// The case names become suffixes of the test names, so they must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Speeds, EmitterOnVelocity,
                         ::testing::Values(SpeedCase{"Slow", 5.0f, false}, SpeedCase{"JustUnder", 9.9f, false},
                                           SpeedCase{"JustOver", 10.1f, true}, SpeedCase{"Fast", 25.0f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tumble::test
