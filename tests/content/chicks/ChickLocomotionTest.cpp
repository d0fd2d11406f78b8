/*
 * Runs whole chicks in the physics world and checks how they stand, hop, turn and animate. A test
 * spawns a chick through the fixture, writes a wish into control->state, steps frames, and reads
 * back the body's pose and the animator's state. Expected speeds are derived from the hop clip,
 * because the clip's root motion is what carries the body along. Tests with several cases destroy
 * the rig and step once before spawning the next chick.
 */
#include "ChickCharacterFixture.h"

#include "content/chicks/ChickController.h"

#include "animation/AnimationClip.h"
#include "engine/Log.h"
#include "engine/Math.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace tumble::test {
namespace {

// Reads the speed from the clip itself: the root's forward travel over one whole cycle, divided by
// the cycle's length.
float HopClipSpeed() {
  const auto hop = SharedChickClips().Find("Hop");
  return hop->RootMotion(0.0f, hop->Length()).position.z / hop->Length();
}

TEST_F(ChickCharacterTest, WithNoMoveItStandsStillInTheIdleBlend) {
  Spawn();
  const glm::vec3 start = Body().Position();
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    // Checked in each frame, since a short loss of ground contact would not show in the final
    // position.
    ASSERT_TRUE(character->onGround()) << "frame " << frame;
  }
  EXPECT_LT(FlatDistanceFrom(start), 0.005f);
  EXPECT_NEAR(Body().Position().y, start.y, 0.005f);
  EXPECT_EQ(Model().CurrentStateName(), "Grounded Directional");
  EXPECT_EQ(Model().GetFloat("Forward"), 0.0f);
}

TEST_F(ChickCharacterTest, HopsAtTheClipsSpeedTimesTheMoveLength) {
  struct Case {
    const char* name;
    float length;
  };
  const std::array<Case, 3> cases{{{"a nudge", 0.3f}, {"most of the stick", 0.8f}, {"full stick", 1.0f}}};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Spawn also steps the frames in which the chick lands, so the move set below starts from the
    // ground.
    Spawn(x, -40.0f);
    x += 3.0f;
    control->state.move = {0.0f, 0.0f, c.length};
    Step(60);  // up to speed
    const glm::vec3 start = Body().Position();
    for (int frame = 0; frame < 120; ++frame) {
      Step();
      ASSERT_TRUE(character->onGround()) << "frame " << frame;
    }
    const glm::vec3 moved = Body().Position() - start;
    const float expected = HopClipSpeed() * c.length;
    // The tolerance is relative: at a move length of 0.3 the speed must lie within 3% of 0.3 times
    // the clip's speed, as strict a demand as at full stick.
    EXPECT_NEAR(moved.z / (120 * kFrame), expected, 0.03f * expected);
    EXPECT_LT(std::fabs(moved.x), 0.01f) << "hops straight ahead";
    rig->Destroy();
    Step();
  }
}

TEST_F(ChickCharacterTest, TurnsTowardTheMoveAndHopsThatWay) {
  struct Case {
    const char* name;
    glm::vec3 direction;
  };
  const std::array<Case, 3> cases{{{"right", {1.0f, 0.0f, 0.0f}},
                                   {"left", {-1.0f, 0.0f, 0.0f}},
                                   {"back and to the left", glm::normalize(glm::vec3(-1.0f, 0.0f, -1.0f))}}};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spawn(x, 40.0f);
    x += 5.0f;
    // The three directions lie 90, 90 and 135 degrees away from +z, so the turns below rely on
    // this starting heading.
    ASSERT_LT(Angle(Body().Forward(), {0.0f, 0.0f, 1.0f}), 0.5f) << "spawned facing +z";
    control->state.move = 0.8f * c.direction;
    // Moving, each physics tick turns by the remaining heading × dt × turnSpeed.
    const float before = Angle(Body().Forward(), c.direction);
    Step();
    const float turned = before - Angle(Body().Forward(), c.direction);
    // With 90 degrees to go, a tick of 1/60 s must turn the body by 1.5 degrees times turnSpeed.
    // The step shrinks with the angle that remains, so the turn slows as it nears its goal.
    EXPECT_NEAR(turned, before * kFrame * character->turnSpeed, 0.05f);
    Step(59);
    EXPECT_LT(Angle(Body().Forward(), c.direction), 2.0f);
    const glm::vec3 start = Body().Position();
    Step(60);
    const glm::vec3 moved = Body().Position() - start;
    // The measured stretch is 60 frames, so the clip's speed times the move length of 0.8 is also
    // the distance expected; a tenth of it may be missing.
    EXPECT_GT(glm::dot(moved, c.direction), 0.9f * 0.8f * HopClipSpeed());
    // Subtracting the part along the wanted direction leaves the sideways drift.
    EXPECT_LT(glm::length(moved - glm::dot(moved, c.direction) * c.direction), 0.05f);
    rig->Destroy();
    Step();
  }
}

TEST_F(ChickCharacterTest, UnseenItsModelKeepsItsRestPlaceYetStillEasesItsTurnAndSeenAgainEasesOnFromThere) {
  bool seen = true;
  // The lambda holds a reference, so assigning to seen later changes the answer without
  // registering it again.
  animation.SetPosesSeen([&seen] { return seen; });
  Spawn();
  SceneObject& model = Model().Object();
  const glm::vec3 rest(0.0f);  // the template puts the model at its character's origin
  // Distance between the model and the place where its rest position would be if it followed the
  // body rigidly.
  const auto lag = [&] { return glm::length(model.Position() - Body().TransformPoint(rest)); };
  control->state.move = {0.0f, 0.0f, 1.0f};
  Step(30);
  const float hopLag = lag();
  EXPECT_GT(hopLag, 0.005f) << "seen, the hopping model eases after its body";

  seen = false;
  control->state.move = {1.0f, 0.0f, 0.0f};  // a quarter turn to the right, hopping on
  // Three frames are few enough that the quarter turn is still under way when the rotation is
  // compared below.
  Step(3);
  EXPECT_EQ(model.LocalPosition(), rest);
  EXPECT_GT(Angle(model.Rotation(), Body().Rotation()), 1.0f) << "its turn, which steers the root motion, still eases";
  Step(30);
  EXPECT_EQ(model.LocalPosition(), rest);

  seen = true;  // from its rest place, not from where it was last seen, half a metre back
  Step();
  // An ease that began at the stale place would leave about half a metre here. Starting from rest,
  // one frame may build up only part of the usual lag: with a hopLag of 0.02 the limit is 0.015.
  EXPECT_LT(lag(), 0.5f * hopLag + 0.005f);
  Step(30);
  // The lag has to come back, which shows that easing has resumed and the model isn't simply
  // pinned to its rest place.
  EXPECT_GT(lag(), 0.005f);
}

TEST_F(ChickCharacterTest, StaysUprightAndOnTheFloorThroughTenSecondsOfWandering) {
  Spawn();
  const glm::vec3 start = Body().Position();
  // A new move every second: hops, stops, sharp turns and a reversal.
  const std::array<glm::vec3, 10> moves{{{0.0f, 0.0f, 1.0f},
                                         {1.0f, 0.0f, 0.0f},
                                         {0.0f, 0.0f, 0.0f},
                                         {-0.7f, 0.0f, -0.7f},
                                         {0.0f, 0.0f, -1.0f},
                                         {0.3f, 0.0f, 0.0f},
                                         {0.0f, 0.0f, 0.0f},
                                         {-1.0f, 0.0f, 0.0f},
                                         {0.6f, 0.0f, 0.8f},
                                         {0.0f, 0.0f, 0.5f}}};
  float lowest = Body().Position().y;
  float highest = lowest;
  float steepest = 0.0f;
  float travelled = 0.0f;
  glm::vec3 previous = start;
  for (const glm::vec3& move : moves) {
    control->state.move = move;
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      const glm::vec3 at = Body().Position();
      lowest = std::min(lowest, at.y);
      highest = std::max(highest, at.y);
      steepest = std::max(steepest, Angle(Body().Up(), {0.0f, 1.0f, 0.0f}));
      // Sums the path frame by frame, because the moves partly cancel out and the distance from
      // start to end would say little.
      travelled += glm::distance(at, previous);
      previous = at;
      ASSERT_TRUE(character->onGround()) << "move (" << move.x << ", " << move.z << "), frame " << frame;
    }
  }
  EXPECT_GT(lowest, -0.005f) << "sank into the floor";
  EXPECT_LT(highest, 0.01f) << "left the floor";
  EXPECT_LT(steepest, 0.1f) << "tipped over";
  // Six moves have a length of about 1. The 0.3 and 0.5 moves come on top, and the factor 0.6
  // allows for speeding up and turning.
  EXPECT_GT(travelled, 0.6f * 6.0f * HopClipSpeed()) << "six of the ten seconds ask for a hop";
}

TEST_F(ChickCharacterTest, TheDriverOnlyWritesNamesTheChickControllerHas) {
  // Opened before the spawn so that messages from the chick's first frames are caught too.
  LogCapture log;
  Spawn();
  character->doubleJumpEnabled = true;  // the driver writes "DoubleJump" only then
  control->state.move = {0.0f, 0.0f, 1.0f};
  control->state.action = true;
  Step(30);
  EXPECT_EQ(Model().CurrentStateName(), "Grounded Directional");

  character->moveMode = CharacterThirdPerson::MoveMode::Strafe;
  // A point 10 m ahead along +z, the way a chick faces when spawned, so strafing begins without a
  // turn.
  control->state.lookPos = Body().Position() + glm::vec3(0.0f, 0.0f, 10.0f);
  Step(30);
  EXPECT_EQ(Model().CurrentStateName(), "Grounded Strafe");
  // Back to directional mode before the ground is taken away; otherwise the landing below would
  // end in the strafe state.
  character->moveMode = CharacterThirdPerson::MoveMode::Directional;

  // With nothing to stand on the ground check fails: the chick is in the air and flutters.
  const std::uint32_t ground = character->groundLayers;
  // An empty mask matches no layer. The old mask is kept so that the landing can be tested
  // afterwards.
  character->groundLayers = 0;
  Step(30);
  EXPECT_FALSE(Model().GetBool("OnGround"));
  EXPECT_EQ(Model().CurrentStateName(), "Airborne");
  character->groundLayers = ground;
  Step(30);
  EXPECT_EQ(Model().CurrentStateName(), "Grounded Directional");

  for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace tumble::test
