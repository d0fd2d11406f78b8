// One humanoid steered by the floating joystick with action, through scripted pointer input: the drag
// turns and runs it in the camera rig's frame on its clips' root motion, and lifting the finger dashes.

#include "content/characters/CharacterLayers.h"
#include "content/characters/HumanoidRig.h"
#include "content/characters/HumanoidTemplate.h"
#include "game/characters/ActionBase.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"

#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/ScriptedInput.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "puppet/PuppetBehaviour.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Kept away from zero so that steering in the rig's frame and steering in world space give
// different headings: a 45 degree drag must come out at 75, not 45.
constexpr float kRigYaw = 30.0f;  // the camera rig looks 30 degrees right of world forward

/// Heading of a horizontal direction, degrees right of world forward.
float Heading(const glm::vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }

// Stands one humanoid on a flat floor with its controller linked, and leaves time to the tests:
// nothing moves until Step runs a frame.
class JoystickScenario : public ::testing::Test {
protected:
  void SetUp() override {
    engine.SetInputBackend(&script);
    SetUpCharacterLayers(physics);
    Scene& scene = engine.GetScene();
    SceneObject& floor = scene.CreateObject("Floor");
    // The box is 1 m thick, so centring it at -0.5 puts its top at y = 0, the height at which the
    // humanoid is instantiated.
    floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
    SceneObject& cameraRig = scene.CreateObject("CameraRig");
    cameraRig.SetRotation(Euler(0.0f, kRigYaw, 0.0f));

    // The quaternion is the identity (glm takes w first), so the character starts unturned and has
    // to come round to the drag's heading.
    SceneObject& rig = scene.Instantiate(MakeHumanoidTemplate(HumanoidLook{}), glm::vec3(0.0f),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    parts = rig.GetComponent<HumanoidRig>();
    SceneObject& body = parts->Character()->Object();
    character = body.GetComponent<CharacterThirdPerson>();
    action = body.GetComponent<ActionBase>();
    // It must stay well above the 3.5 m/s run, or the peak speed measured after the release could
    // not tell a dash from running on.
    action->DashSpeed = 8.0f;  // a designer's dash, quicker than the run
    joystick = &scene.CreateObject("PlayerController").AddComponent<VirtualJoystickControllerWithAction>();
    joystick->CamContainer = &cameraRig;
    character->userControl(joystick);
  }

  SceneObject& Body() const { return parts->Character()->Object(); }
  glm::vec3 Velocity() const { return parts->Character()->Body()->Velocity(); }
  // Leaves out the vertical part, so that bobbing or settling on the floor doesn't count as
  // running.
  float FlatSpeed() const { return glm::length(glm::vec2(Velocity().x, Velocity().z)); }
  void Step() { engine.RunFrame(kFrame); }

  // Declared before the animation and physics systems, which take it in their constructors;
  // members are destroyed in reverse order, so both go before the engine does.
  Engine engine{EngineOptions{.seed = 5}};
  AnimationSystem animation{engine};
  PhysicsWorld physics{engine};
  ScriptedInput script;
  HumanoidRig* parts = nullptr;
  CharacterThirdPerson* character = nullptr;
  ActionBase* action = nullptr;
  VirtualJoystickControllerWithAction* joystick = nullptr;
};

TEST_F(JoystickScenario, ADragTurnsAndRunsInTheCameraFrameAndReleasingDashesThatWay) {
  // Touch at 0.5 s, drag 200 px up and to the right over 0.2 s, hold 2 s, release.
  constexpr double kTouch = 0.5;
  constexpr double kDrag = 0.2;
  constexpr double kHold = 2.0;
  const glm::vec2 from(640.0f, 250.0f);
  // Each axis gets 200 * 0.707 = 141.4 px, so the finger ends near (781.4, 391.4), exactly 45
  // degrees right of straight up.
  const glm::vec2 to = from + 200.0f * glm::vec2(std::sqrt(0.5f), std::sqrt(0.5f));
  script.Drag(kTouch, from, to, kDrag, kHold);
  const float expectedHeading = kRigYaw + 45.0f;

  const glm::vec3 start = Body().Position();
  bool sawRun = false;
  double time = 0.0;
  // Stops one frame short of the release at 2.7 s: 161 steps, about 2.68 s, so everything measured
  // below is with the finger still down.
  while (time < kTouch + kDrag + kHold - kFrame) {
    Step();
    time += kFrame;
    ASSERT_EQ(parts->Behaviour()->GetState(), PuppetBehaviourState::Puppet) << "at " << time << " s";
    // Latched, because it is enough that the blend reached a full run on some frame.
    sawRun = sawRun || parts->ModelAnimator()->GetFloat("Forward") > 0.95f;
  }
  const glm::vec3 held = Body().Position();
  const glm::vec3 travelled = held - start;
  std::printf("held: facing %.1f deg (drag %.1f deg), travelled %.2f m toward %.1f deg, speed %.2f m/s\n",
              Heading(Body().Forward()), expectedHeading, glm::length(travelled), Heading(travelled), FlatSpeed());
  EXPECT_NEAR(Heading(Body().Forward()), expectedHeading, 2.0f);
  // Wider than the 2 degrees allowed for facing and velocity, since the path from the start
  // includes the stretch run while still turning.
  EXPECT_NEAR(Heading(travelled), expectedHeading, 8.0f) << "it runs where it turned to";
  EXPECT_NEAR(Heading(Velocity()), expectedHeading, 2.0f);
  // About 2.18 s at 3.5 m/s would give 7.6 m, so 4 m leaves room for the turn and the
  // acceleration.
  EXPECT_GT(glm::length(travelled), 4.0f);
  EXPECT_NEAR(FlatSpeed(), 3.5f, 0.2f) << "a full drag is the run clip's speed";
  EXPECT_TRUE(sawRun);
  // Shows that holding the drag starts no action, so the one seen below comes from the release.
  EXPECT_FALSE(action->InAction());

  // The release lands within a few frames: it starts the action for one frame along the last drag.
  int actionFrames = 0;
  float dashSpeed = 0.0f;
  float dashHeading = 0.0f;
  bool sawActionState = false;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    // Counts frames rather than noting one, so that a flag left on for a second frame fails the
    // test too.
    if (joystick->state.action) ++actionFrames;
    // Keeps the fastest frame of the action together with its heading, so the direction is judged
    // at the dash's peak and not while it builds up or fades.
    if (action->InAction() && FlatSpeed() > dashSpeed) {
      dashSpeed = FlatSpeed();
      dashHeading = Heading(Velocity());
    }
    // Looks at the next state as well, since during a transition the animator still reports the
    // old state as the current one.
    sawActionState = sawActionState || parts->ModelAnimator()->CurrentStateName() == "Action" ||
                     parts->ModelAnimator()->NextStateName() == "Action";
  }
  std::printf("dash: %.2f m/s toward %.1f deg\n", dashSpeed, dashHeading);
  EXPECT_EQ(actionFrames, 1);
  EXPECT_NEAR(dashSpeed, action->DashSpeed, 0.5f);
  EXPECT_NEAR(dashHeading, expectedHeading, 2.0f);
  EXPECT_TRUE(sawActionState);

  // Finger up, action over: it comes to a stop and stays standing.
  for (int frame = 0; frame < 90; ++frame) Step();
  // By now 90 more frames, 1.5 s, have passed since the half second in which the dash was watched.
  EXPECT_LT(FlatSpeed(), 0.05f);
  EXPECT_TRUE(VectorsEqual(joystick->state.move, glm::vec3(0.0f)));
  EXPECT_EQ(parts->Behaviour()->GetState(), PuppetBehaviourState::Puppet);
}

TEST_F(JoystickScenario, WithoutATouchItStandsStill) {
  for (int frame = 0; frame < 30; ++frame) Step();
  // Taken after half a second of settling, so that finding its footing on the floor doesn't count
  // as drift.
  const glm::vec3 start = Body().Position();
  const glm::vec3 forward = Body().Forward();
  float fastest = 0.0f;
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    // Uses the full velocity, vertical part included; it is only printed, while the checks below
    // go by position and facing.
    fastest = std::max(fastest, glm::length(Velocity()));
    ASSERT_TRUE(VectorsEqual(joystick->state.move, glm::vec3(0.0f))) << "frame " << frame;
    ASSERT_FALSE(joystick->state.action) << "frame " << frame;
  }
  std::printf("standing: moved %.4f m, fastest %.4f m/s\n", glm::distance(Body().Position(), start), fastest);
  EXPECT_LT(glm::distance(Body().Position(), start), 0.01f);
  EXPECT_LT(Angle(Body().Forward(), forward), 0.1f);
  EXPECT_EQ(parts->ModelAnimator()->CurrentStateName(), "Grounded Directional");
  EXPECT_NEAR(parts->ModelAnimator()->GetFloat("Forward"), 0.0f, 1e-4f);
  EXPECT_FALSE(action->InAction());
}

}  // namespace
}  // namespace tumble::test
