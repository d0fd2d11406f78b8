/*
 * Drives a spawned humanoid with scripted moves, looks and jumps, and measures what its rigid body
 * does. Spawn comes first; the test then writes control->state or the character's settings, steps
 * frames of 1/60 s, and compares velocity, position or yaw with the run clip's root motion or with
 * a worked formula. Tests that spawn several times place the characters apart, then destroy the
 * rig and run one frame before the next. Where a test needs the puppet down, it calls Unpin on the
 * behaviour.
 */
#include "HumanoidCharacterFixture.h"

#include "content/characters/HumanoidController.h"

#include "animation/AnimationClip.h"
#include "engine/Math.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace tumble::test {
namespace {

// Degrees from +z toward +x: facing +z is 0 and facing +x is 90. The result wraps at 180, so large
// turns are compared through DeltaAngle.
float Yaw(const SceneObject& object) {
  const glm::vec3 forward = object.Forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

// Forward distance the root covers over the whole clip, divided by its length in seconds. The name
// must be one of the shared clips, as the result is used without a check.
float ClipSpeed(const char* clip) {
  const auto found = SharedHumanoidClips().Find(clip);
  return found->RootMotion(0.0f, found->Length()).position.z / found->Length();
}

TEST_F(HumanoidCharacterTest, RunsAtTheClipsSpeedTimesTheSpeedMultiplierOnlyOnTheGround) {
  struct Case {
    const char* name;
    float multiplier;
  };
  for (const Case& c : std::array<Case, 2>{{{"plain", 1.0f}, {"boosted", 1.2f}}}) {
    SCOPED_TRACE(c.name);
    // The multiplier doubles as a position: 1.0 gives x = 0 and 1.2 gives x = 20. Starting at z =
    // -60 leaves room on the floor for three seconds of running toward +z.
    Spawn(glm::vec3(c.multiplier * 100.0f - 100.0f, 0.0f, -60.0f));
    character->SpeedMultiplier = c.multiplier;
    control->state.move = {0.0f, 0.0f, 1.0f};
    Step(60);  // up to speed
    const glm::vec3 start = Body().Position();
    float highest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
      Step();
      highest = std::max(highest, RigidBodyOf().Velocity().y);
      ASSERT_TRUE(character->onGround()) << "frame " << frame;
    }
    // 120 frames are two seconds; measuring distance rather than velocity averages out the
    // unevenness of the stride.
    const float speed = (Body().Position().z - start.z) / (120 * kFrame);
    std::printf("%s: run clip %.2f m/s, character %.2f m/s\n", c.name, ClipSpeed("Run"), speed);
    EXPECT_NEAR(speed, ClipSpeed("Run") * c.multiplier, 0.05f * ClipSpeed("Run"));
    EXPECT_LT(highest, 0.5f) << "running does not lift the character";
    rig->Destroy();
    Step();
  }
}

TEST_F(HumanoidCharacterTest, RunsSteadilyWhenFramesHoldSeveralPhysicsSteps) {
  // A slow display: every frame runs two physics steps, and root motion arrives once per frame.
  Spawn();
  control->state.move = {0.0f, 0.0f, 1.0f};
  constexpr float kSlowFrame = 2.0f * kFrame;
  for (int frame = 0; frame < 30; ++frame) engine.RunFrame(kSlowFrame);
  const glm::vec3 start = Body().Position();
  float slowest = 1e9f;
  for (int frame = 0; frame < 60; ++frame) {
    engine.RunFrame(kSlowFrame);
    // Read at the end of a frame, after its second physics step. A speed lost in that step would
    // show here even if the average still looked right.
    slowest = std::min(slowest, RigidBodyOf().Velocity().z);
  }
  const float speed = (Body().Position().z - start.z) / (60 * kSlowFrame);
  std::printf("two steps a frame: %.2f m/s on average, %.2f m/s at the slowest frame end\n", speed, slowest);
  EXPECT_NEAR(speed, ClipSpeed("Run"), 0.05f * ClipSpeed("Run"));
  EXPECT_GT(slowest, 0.9f * ClipSpeed("Run")) << "the second step of a frame keeps the run";
}

TEST_F(HumanoidCharacterTest, TurnsTowardTheMoveAndStandingTurnsSlowerTheFurtherItMustTurn) {
  // One physics tick of turning at rate a × dt × turnSpeed; standing scales a by (1.01 − |a| / 180).
  struct Case {
    const char* name;
    glm::vec3 move;
    glm::vec3 look;  // relative to the character; standing cases look there
    float expectedDegrees;
  };
  // With dt = 1/60 and a turn speed of 5, moving gives 90 / 60 * 5 = 7.5 degrees. Standing gives
  // 45 * 0.76 / 12 = 2.85, then 90 * 0.51 / 12 = 3.825, and only 180 * 0.01 / 12 = 0.15 straight
  // behind.
  const std::array<Case, 4> cases{{
      {"moving, 90 degrees right", {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 90.0f * kFrame * 5.0f},
      {"standing, 45 degrees right", {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, 45.0f * 0.76f * kFrame * 5.0f},
      {"standing, 90 degrees left", {0.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, -90.0f * 0.51f * kFrame * 5.0f},
      {"standing, straight behind", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -10.0f}, 180.0f * 0.01f * kFrame * 5.0f},
  }};
  Spawn();
  character->lookInCameraDirection = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control->state.move = glm::vec3(0.0f);
    control->state.lookPos = Body().Position() + Body().Forward();
    // Half a second of standing and looking ahead ends the previous case's turn, so the single
    // step below measures this case alone.
    Step(30);
    const float before = Yaw(Body());
    // The cases are written relative to the character; this rotation, taken before the step,
    // carries them into world space.
    const glm::quat facing = Body().Rotation();
    control->state.move = facing * c.move;
    control->state.lookPos = Body().Position() + facing * c.look;
    Step();
    // Only the size of the turn is compared, since straight behind may be reached either way
    // round.
    EXPECT_NEAR(std::fabs(DeltaAngle(before, Yaw(Body()))), std::fabs(c.expectedDegrees), 0.02f);
  }
  // Held, the move turns the character all the way round and it runs that way.
  control->state.move = {1.0f, 0.0f, 0.0f};
  Step(90);
  EXPECT_LT(Angle(Body().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 3.0f);
  const glm::vec3 start = Body().Position();
  // Over 60 frames, one second, the metres moved read directly as metres per second.
  Step(60);
  const glm::vec3 moved = Body().Position() - start;
  EXPECT_GT(moved.x, 0.8f * ClipSpeed("Run"));
  EXPECT_LT(std::fabs(moved.z), 0.1f);
}

TEST_F(HumanoidCharacterTest, StandingStillOnASlopeHoldsWithoutGravity) {
  SceneObject& slope = GetScene().CreateObject("Slope");
  slope.SetLocalPose({0.0f, 0.0f, 30.0f}, Euler(-15.0f, 0.0f, 0.0f));  // rises toward +z
  slope.AddComponent<BoxCollider>().SetSize({10.0f, 1.0f, 20.0f});
  // Height of the tilted top above the box's centre: half the 1 m thickness lies along the slanted
  // normal, so straight up it is 0.5 / cos 15, about 0.518.
  const float surface = 0.5f / std::cos(glm::radians(15.0f));
  Spawn({0.0f, surface + 0.05f, 30.0f}, 60);
  const glm::vec3 start = Body().Position();
  // Three seconds, long enough for even a slow slide to exceed the 2 cm allowed.
  Step(180);
  EXPECT_TRUE(character->onGround());
  EXPECT_FALSE(RigidBodyOf().UseGravity());
  EXPECT_LT(glm::distance(Body().Position(), start), 0.02f);
  // Asked to move, gravity is back on.
  control->state.move = {0.0f, 0.0f, 0.5f};
  Step(5);
  EXPECT_TRUE(RigidBodyOf().UseGravity());
}

TEST_F(HumanoidCharacterTest, JumpsOnlyFromAGroundedStateWithThePuppetStanding) {
  struct Case {
    const char* name;
    bool jumps;
    void (*prepare)(HumanoidCharacterTest&);
  };
  // Apart from the plain one, each case breaks a single condition for jumping. The preparation
  // runs after Spawn because it acts on the new character.
  const std::array<Case, 5> cases{{
      {"plain", true, [](HumanoidCharacterTest&) {}},
      {"crouching", false, [](HumanoidCharacterTest& t) { t.control->state.crouch = true; }},
      {"model not in a grounded state", false, [](HumanoidCharacterTest& t) { t.Model().Play("Victory"); }},
      {"within the repeat delay", false, [](HumanoidCharacterTest& t) { t.character->jumpRepeatDelayTime = 60.0f; }},
      {"puppet down", false, [](HumanoidCharacterTest& t) { t.Behaviour().Unpin(); }},
  }};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spawn({x, 0.0f, 40.0f});
    x += 5.0f;
    c.prepare(*this);
    // Stays held for all 30 frames, so a blocked case must refuse the jump for the whole half
    // second; the 60 s repeat delay far outlasts that.
    control->state.jump = true;
    float fastestUp = 0.0f;
    bool leftGround = false;
    for (int frame = 0; frame < 30; ++frame) {
      Step();
      fastestUp = std::max(fastestUp, RigidBodyOf().Velocity().y);
      leftGround = leftGround || !character->onGround();
    }
    if (c.jumps) {
      // The margin below jumpPower allows for what gravity and the step take off before the
      // velocity is read.
      EXPECT_GT(fastestUp, 0.8f * character->jumpPower);
      EXPECT_TRUE(leftGround);
    } else {
      EXPECT_LT(fastestUp, 1.0f);
    }
    rig->Destroy();
    Step();
  }
}

TEST_F(HumanoidCharacterTest, AnAirJumpNeedsAReleaseAndHappensOncePerFlight) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "double jump on" : "double jump off");
    Spawn({enabled ? 0.0f : 6.0f, 0.0f, 50.0f});
    character->doubleJumpEnabled = enabled;
    // Held for 10 frames, released for 5, pressed for 5, released, pressed again.
    const std::array<std::pair<int, bool>, 5> presses{{{10, true}, {5, false}, {5, true}, {5, false}, {5, true}}};
    int jumps = 0;
    float previous = RigidBodyOf().Velocity().y;
    for (const auto& [frames, held] : presses) {
      control->state.jump = held;
      for (int frame = 0; frame < frames; ++frame) {
        Step();
        const float vy = RigidBodyOf().Velocity().y;
        // Gravity changes the velocity by about -0.16 m/s a frame, so a gain above 1 marks a jump.
        // A landing could also produce such a gain, so the 30 frames of presses must end before
        // touchdown.
        if (vy - previous > 1.0f) ++jumps;  // gravity alone only ever slows the rise
        previous = vy;
      }
    }
    // The first press jumps from the ground and the second, after a release, in the air; the third
    // finds the air jump spent. With double jump off only the first counts.
    EXPECT_EQ(jumps, enabled ? 2 : 1);
    rig->Destroy();
    Step();
  }
}

TEST_F(HumanoidCharacterTest, WhileThePuppetIsDownTheCharacterNeitherMovesNorTurns) {
  Spawn();
  character->moveMode = CharacterThirdPerson::MoveMode::Strafe;  // would face lookPos whatever the move
  control->state.move = {0.0f, 0.0f, 1.0f};
  control->state.lookPos = Body().Position() + glm::vec3(0.0f, 0.0f, 10.0f);
  Step(60);
  ASSERT_GT(RigidBodyOf().Velocity().z, 1.0f);
  EXPECT_EQ(character->BodyPosition(), Body().Position()) << "standing, the body is the capsule";
  Behaviour().Unpin();
  // A strafing character would turn 90 degrees toward this point, so an unchanged yaw shows that
  // turning is suspended.
  control->state.lookPos = Body().Position() + glm::vec3(10.0f, 0.0f, 0.0f);
  // The baseline for yaw and position is taken two frames after the fall begins, not at the moment
  // of unpinning.
  Step(2);
  const float yaw = Yaw(Body());
  const glm::vec3 fell = Body().Position();
  float fastest = 0.0f;
  int downFrames = 0;
  // Ends when the puppet is up again or after 300 frames, five seconds; the state check after the
  // loop tells the two apart.
  for (int frame = 0; frame < 300 && Behaviour().GetState() != PuppetBehaviour::State::Puppet; ++frame) {
    Step();
    ++downFrames;
    const glm::vec3 v = RigidBodyOf().Velocity();
    fastest = std::max(fastest, glm::length(glm::vec2(v.x, v.z)));
    // The test set this move to full forward and ScriptedControl never resets it, so the zero was
    // written during the frame.
    EXPECT_TRUE(VectorsEqual(control->state.move, glm::vec3(0.0f))) << "frame " << frame;
    if (Behaviour().GetState() == PuppetBehaviour::State::Unpinned) {
      // What is seen of it (name tags follow this) is the ragdoll, not the waiting capsule.
      EXPECT_EQ(character->BodyPosition(), Behaviour().Target()->Muscles().front()->Object().Position());
      // Yaw and position are held to the baseline only while unpinned; during the later getting up
      // they may change.
      EXPECT_NEAR(Yaw(Body()), yaw, 0.01f) << "frame " << frame;
      EXPECT_LT(FlatDistanceFrom(fell), 0.05f) << "frame " << frame;
    }
  }
  std::printf("down for %d frames, fastest capsule %.3f m/s\n", downFrames, fastest);
  // Without a minimum, a puppet that recovered at once would skip the checks in the loop and still
  // pass.
  EXPECT_GT(downFrames, 30);
  EXPECT_EQ(Behaviour().GetState(), PuppetBehaviour::State::Puppet) << "it gets up";
}

TEST_F(HumanoidCharacterTest, TheActionImpulseSetsTheVelocityAndRootMotionStandsAside) {
  Spawn();
  // Of length 1, so the impulse of 10 along it gives 6 m/s up and 8 m/s forward.
  control->state.move = {0.0f, 0.6f, 0.8f};
  character->ActionVelocity = 10.0f;
  control->state.action = true;
  Step();
  const glm::vec3 kicked = RigidBodyOf().Velocity();
  EXPECT_NEAR(kicked.x, 0.0f, 0.01f);
  // One physics step of gravity has already acted: 6 - 9.81 / 60 is about 5.84.
  EXPECT_NEAR(kicked.y, 6.0f - 9.81f * kFrame, 0.05f);
  EXPECT_NEAR(kicked.z, 8.0f, 0.05f);
  // The flight keeps what physics gives it: no root motion pulls it back to a run.
  control->state.action = false;
  Step(10);
  // Ten frames later nearly all of the 8 m/s must remain.
  EXPECT_GT(RigidBodyOf().Velocity().z, 7.5f);
  character->ActionVelocity = 0.0f;
}

TEST_F(HumanoidCharacterTest, WithNoGroundLayersItIsAlwaysAirborneAndCannotJump) {
  Spawn();
  // An empty mask fails the ground check even though the floor's collider is still there.
  character->groundLayers = 0;
  control->state.jump = true;
  control->state.move = {0.0f, 0.0f, 1.0f};
  float fastestUp = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    fastestUp = std::max(fastestUp, RigidBodyOf().Velocity().y);
  }
  EXPECT_FALSE(character->onGround());
  EXPECT_LT(fastestUp, 1.0f);
  // The model must have left its grounded state too, so its run clip is not what drives the
  // motion.
  EXPECT_NE(Model().CurrentStateName(), "Grounded Directional");
  // Air control alone moves it: toward airSpeed, not the run clip's speed.
  EXPECT_GT(RigidBodyOf().Velocity().z, 0.5f * character->airSpeed);
}

}  // namespace
}  // namespace tumble::test
