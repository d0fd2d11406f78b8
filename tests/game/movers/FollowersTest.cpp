/*
 * Checks three components that set their object's transform as frames run: one spins it, one holds
 * its heading against a turning parent, one copies a target's position. Each test steps whole
 * frames of a sixtieth of a second and then reads the world transform. Headings are reduced to a
 * yaw angle and their differences wrapped, so that passing ±180 degrees does not upset a
 * comparison.
 */
#include "game/movers/AlignToTarget.h"
#include "game/movers/FollowTarget.h"
#include "game/movers/Spinner.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Yaw of `rotation` in degrees, −180..180: the heading of its forward on the floor.
float Yaw(const glm::quat& rotation) {
  // Forward is +z, so +z gives 0 degrees and +x gives 90.
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

// Brings a difference to its shortest form: headings of −170 and 170 differ by −340, which becomes
// 20.
float Wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

TEST(SpinnerTest, ItTurnsAtItsSpeedTowardDecreasingYawFromARandomStartWithoutTilt) {
  struct Case {
    const char* name;
    float speed;
    float degreesPerSecond;
  };
  const Case cases[] = {{"still", 0.0f, 0.0f}, {"a tenth of a turn a second", 0.1f, -36.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixed seed makes the random start angle the same in every run.
    Engine engine(EngineOptions{.seed = 3});
    SceneObject& object = engine.GetScene().CreateObject("Preview");
    object.SetRotation(Euler(20.0f, 0.0f, 0.0f));  // replaced: no tilt survives
    auto& spinner = object.AddComponent<Spinner>();
    spinner.Speed = c.speed;
    // The start angle replaces the object's rotation, so it is measured after one frame. The 60
    // frames that follow add up to one second, in which a speed of 0.1 turns 0.1 × 360 = 36
    // degrees.
    engine.RunFrame(kFrame);
    const float start = Yaw(object.Rotation());
    for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);
    EXPECT_NEAR(Wrapped(Yaw(object.Rotation()) - start - c.degreesPerSecond), 0.0f, 0.05f);
    // The two up vectors have a dot product of 1 when upright; a surviving tilt of 20 degrees
    // would give about 0.94.
    EXPECT_NEAR(glm::dot(object.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-5f);
  }
}

TEST(SpinnerTest, EachEnableDrawsANewStartAngle) {
  Engine engine(EngineOptions{.seed = 5});
  SceneObject& object = engine.GetScene().CreateObject("Preview");
  auto& spinner = object.AddComponent<Spinner>();
  engine.RunFrame(kFrame);
  const float first = Yaw(object.Rotation());
  spinner.SetEnabled(false);
  spinner.SetEnabled(true);
  engine.RunFrame(kFrame);
  EXPECT_GT(std::abs(Wrapped(Yaw(object.Rotation()) - first)), 1.0f);
}

TEST(AlignToTargetTest, UnderAParentThatTurnsItKeepsFacingWorldForward) {
  Engine engine;
  SceneObject& parent = engine.GetScene().CreateObject("Character");
  SceneObject& rig = engine.GetScene().CreateObject("CamContainer", &parent);
  rig.AddComponent<AlignToTarget>().TargetTransform = &rig;
  for (const float yaw : {90.0f, -135.0f}) {
    SCOPED_TRACE(yaw);
    // Turning the parent carries the child along, so without the component a yaw of 90 would leave
    // the rig facing +x.
    parent.SetRotation(Euler(0.0f, yaw, 0.0f));
    engine.RunFrame(kFrame);
    EXPECT_LT(glm::distance(rig.Forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 1e-5f);
    EXPECT_LT(glm::distance(rig.Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1e-5f);
  }
  // The rig still holds the local turn of 135 degrees that cancelled the parent's −135. With the
  // parent now at 90 and no correction it faces 225 degrees, far from world forward.
  rig.GetComponent<AlignToTarget>()->TargetTransform.Reset();
  parent.SetRotation(Euler(0.0f, 90.0f, 0.0f));
  engine.RunFrame(kFrame);
  EXPECT_GT(glm::distance(rig.Forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.5f) << "without a target it does nothing";
}

TEST(FollowTargetTest, ItStandsOnItsTargetAndWithoutOneSaysSoAndStops) {
  Engine engine;
  SceneObject& target = engine.GetScene().CreateObject("Ball");
  SceneObject& follower = engine.GetScene().CreateObject("Marker");
  follower.SetRotation(Euler(0.0f, 30.0f, 0.0f));
  {
    // The build scope lets Target be set before the component checks for it. Outside such a scope
    // the check runs during AddComponent, as the last part of this test shows.
    Scene::Build build(engine.GetScene());
    follower.AddComponent<FollowTarget>().Target = &target;
  }
  target.SetPosition({2.0f, 0.5f, -4.0f});
  engine.RunFrame(kFrame);
  EXPECT_EQ(follower.Position(), target.Position());
  EXPECT_NEAR(Yaw(follower.Rotation()), 30.0f, 1e-3f) << "its rotation is its own";

  // Must exist before the component is added, since the error is logged at that moment.
  LogCapture capture;
  auto& lost = engine.GetScene().CreateObject("Lost").AddComponent<FollowTarget>();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Link target to FollowTarget script"));
  EXPECT_FALSE(lost.Enabled());
}

}  // namespace
}  // namespace tumble::test
