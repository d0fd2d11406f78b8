#include "PhysicsFixture.h"

#include "engine/EngineSystem.h"
#include "engine/SceneObject.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tumble::test {
namespace {

/// Sees where a body's object is while the frame is drawn, as a renderer would.
class DrawProbe : public EngineSystem {
public:
  DrawProbe(Engine& owner, const SceneObject& watched) : engine(owner), object(watched) { owner.AddSystem(*this); }
  ~DrawProbe() override { engine.RemoveSystem(*this); }
  void Render() override { drawnAt = object.Position(); }

  glm::vec3 drawnAt{0.0f};

private:
  Engine& engine;
  const SceneObject& object;
};

/// A ball sliding along x at 6 m/s without gravity, drawn at frames that fall between physics steps.
class InterpolationTest : public PhysicsFixture {
protected:
  void SetUp() override {
    ball = &MakeBall({0.0f, 5.0f, 0.0f});
    ball->SetUseGravity(false);
    ball->SetVelocity({6.0f, 0.0f, 0.0f});
    probe = std::make_unique<DrawProbe>(engine, ball->Object());
    Step();  // in the world, one step taken
  }

  RigidBody* ball = nullptr;
  std::unique_ptr<DrawProbe> probe;
};

TEST_F(InterpolationTest, AFrameBetweenStepsDrawsTheBodyBlendedAndTheSimulationKeepsItsPose) {
  physics.SetInterpolation(true);
  // Half a step: no new step, the frame is drawn half way from the last step's start to its end.
  const glm::vec3 end = ball->Object().Position();
  const glm::vec3 start = end - glm::vec3(6.0f * kStep, 0.0f, 0.0f);
  engine.RunFrame(0.5f * kStep);
  EXPECT_NEAR(probe->drawnAt.x, glm::mix(start.x, end.x, 0.5f), 1e-4f);
  EXPECT_EQ(ball->Object().Position(), end) << "the true pose is back once the frame is drawn";

  // Another half: a step runs and the frame lands right on its end, which is drawn a step behind, at the
  // step's start: every drawn frame lags the simulation by the same step, so motion reads even.
  engine.RunFrame(0.5f * kStep);
  EXPECT_NEAR(probe->drawnAt.x, end.x, 1e-4f);
  EXPECT_GT(ball->Object().Position().x, end.x);
}

TEST_F(InterpolationTest, UnevenFramesDrawEvenMotion) {
  // Frames of 0.6 and 1.4 steps, as a display between 30 and 60 Hz gives: without blending the drawn ball
  // jumps by zero, one or two steps a frame; blended, it moves by its speed times each frame's time.
  const auto speeds = [this](bool blended) {
    physics.SetInterpolation(blended);
    std::vector<float> out;
    float last = probe->drawnAt.x;
    for (int i = 0; i < 20; ++i) {
      const float frame = (i % 2 == 0 ? 0.6f : 1.4f) * kStep;
      engine.RunFrame(frame);
      if (i >= 2) out.push_back((probe->drawnAt.x - last) / frame);
      last = probe->drawnAt.x;
    }
    return out;
  };
  float worstUnblended = 0.0f;
  for (const float speed : speeds(false)) worstUnblended = std::max(worstUnblended, std::abs(speed - 6.0f));
  EXPECT_GT(worstUnblended, 2.0f) << "these frames do stutter when drawn unblended";
  for (const float speed : speeds(true)) EXPECT_NEAR(speed, 6.0f, 1e-2f);
}

TEST_F(InterpolationTest, AKinematicBodySentAlongIsDrawnBlendedToo) {
  physics.SetInterpolation(true);
  ball->SetKinematic(true);
  Step();
  const glm::vec3 from = ball->Object().Position();
  const glm::vec3 to = from + glm::vec3(0.0f, 0.0f, 0.1f);
  ball->MovePosition(to);
  engine.RunFrame(kStep);  // the step sends it; the frame lands on the step's end: drawn at its start
  EXPECT_NEAR(glm::distance(probe->drawnAt, from), 0.0f, 1e-4f);
  engine.RunFrame(0.5f * kStep);
  EXPECT_NEAR(glm::distance(probe->drawnAt, glm::mix(from, to, 0.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(ball->Object().Position(), to), 0.0f, 1e-5f) << "and it is where it was sent";
}

TEST(InterpolationRunTest, BlendedDrawingChangesNothingOfTheSimulation) {
  // Two worlds through the same uneven frames, one drawn blended: bit-identical poses and velocities.
  const auto run = [](bool blended) {
    Engine engine;
    PhysicsWorld physics(engine);
    physics.SetInterpolation(blended);
    SceneObject& object = engine.GetScene().CreateObject("Ball");
    object.SetLocalPosition({0.0f, 5.0f, 0.0f});
    object.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& body = object.AddComponent<RigidBody>();
    body.SetVelocity({6.0f, 2.0f, 0.0f});
    DrawProbe probe(engine, object);
    for (int i = 0; i < 45; ++i) engine.RunFrame(i % 3 == 0 ? 0.4f / 60.0f : 0.8f / 60.0f);
    const glm::vec3 at = object.Position();
    const glm::vec3 velocity = body.Velocity();
    return std::vector<float>{at.x, at.y, at.z, velocity.x, velocity.y, velocity.z};
  };
  EXPECT_EQ(run(true), run(false));
}

TEST_F(InterpolationTest, WhatIsNotBlendedIsDrawnWhereItIs) {
  struct Case {
    const char* name;
    bool worldOn;
    bool bodyOn;
    bool teleport;  // game code moved the body after the step
  };
  const Case cases[] = {
      {"the world draws unblended", false, true, false},
      {"the body opts out", true, false, false},
      {"a teleport since the step", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    physics.SetInterpolation(c.worldOn);
    ball->SetInterpolation(c.bodyOn);
    Step();
    if (c.teleport) ball->Object().SetPosition({-3.0f, 5.0f, 0.0f});
    const glm::vec3 now = ball->Object().Position();
    engine.RunFrame(0.5f * kStep);
    EXPECT_EQ(probe->drawnAt, now);
    ball->SetInterpolation(true);
    engine.RunFrame(0.5f * kStep);  // the other half of the step, so the next case starts on one
  }
}

}  // namespace
}  // namespace tumble::test
