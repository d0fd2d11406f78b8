/*
 * Steps three movers through a real engine in frames of 1/60 s and checks speed, heading, arrivals
 * and ground handling against figures worked out by hand. One frame runs before the first request,
 * so that the mover is activated and has its speed. After that the tests alternate requests with
 * counted frames. The straight mover is judged by the arrivals it reports, the line mover by the
 * phases of its timed cycle, and the drifting one by ground contacts handed to it. Many tolerances
 * are far smaller than one step, so changing a frame count by one can fail a check.
 */
#include "game/movers/DriftyMovement.h"
#include "game/movers/LineMovement.h"
#include "game/movers/StraightMovement.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Counts arrivals and remembers where each happened.
struct Arrivals {
  // Takes the position at the moment of the event, so a test can measure how far short of the
  // destination the mover stopped.
  void OnArrived(Movement& mover) { where.push_back(mover.Object().Position()); }
  std::vector<glm::vec3> where;
};

class StraightMovementTest : public ::testing::Test {
protected:
  void SetUp() override {
    SceneObject& object = engine.GetScene().CreateObject("Mover");
    mover = &object.AddComponent<StraightMovement>();
    mover->OnReachedDestination.Subscribe<&Arrivals::OnArrived>(arrivals);
    engine.RunFrame(kFrame);  // first activation: the speed is set
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  glm::vec3 Position() const { return mover->Object().Position(); }

  Engine engine;
  StraightMovement* mover = nullptr;
  Arrivals arrivals;
};

TEST_F(StraightMovementTest, ItGoesStraightAtItsSpeedAndArrivesOnceUpToAStepShort) {
  mover->MoveTo({7.0f, 0.0f, 0.0f});
  EXPECT_TRUE(mover->IsMoving());
  EXPECT_FLOAT_EQ(mover->GetSpeed(), 7.0f);
  // Thirty frames make 31 steps, because the request itself takes one: 31 × 7/60 = 3.617 m, still
  // well short of 7 m.
  Run(30);
  EXPECT_NEAR(Position().x, 3.5f + 7.0f / 60.0f, 1e-3f) << "the first step is taken in the frame of the request";
  EXPECT_TRUE(arrivals.where.empty());
  // Ninety frames at 7 m/s would cover more than 10 m, so the single arrival also shows that a
  // finished move stays put and does not report again.
  Run(60);
  ASSERT_EQ(arrivals.where.size(), 1u);
  EXPECT_FALSE(mover->IsMoving());
  // A move ends once what is left fits in one step, so the mover may stop up to 7/60 = 0.117 m
  // early but does not overshoot.
  EXPECT_LE(7.0f - arrivals.where[0].x, 7.0f / 60.0f + 1e-4f);
  EXPECT_TRUE(VectorsEqual(mover->Destination(), Position())) << "the destination becomes where it stopped";
  EXPECT_LT(glm::distance(mover->GetDirectionVector(), glm::vec3(1.0f, 0.0f, 0.0f)), 1e-5f);
}

TEST_F(StraightMovementTest, ARequestForWhereItIsOrIsGoingChangesNothingButTheReportedSpeed) {
  mover->MoveTo(Position());
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_FLOAT_EQ(mover->GetSpeed(), 7.0f) << "the speed is set even for an ignored request";
  mover->MoveTo({0.0f, 0.0f, 5.0f});
  Run(10);
  const glm::vec3 before = Position();
  // An accepted request would take its own step at once, giving two steps (0.233 m) after the next
  // frame. Measuring one step shows that the repeat was dropped.
  mover->MoveTo({0.0f, 0.0f, 5.0f});
  Run(1);
  EXPECT_NEAR(glm::distance(Position(), before), 7.0f / 60.0f, 1e-4f) << "the running move goes on as it was";
  EXPECT_TRUE(arrivals.where.empty());
}

TEST_F(StraightMovementTest, ASecondRequestRedirectsTheRunningMoveWithoutAnArrivalForTheFirst) {
  mover->MoveTo({5.0f, 0.0f, 0.0f});
  Run(20);
  // After 21 steps the mover is at x = 2.45, about 5.6 m from the new destination. That takes some
  // 48 frames, so 120 leave ample time for a wrong second arrival to show.
  mover->MoveTo({0.0f, 0.0f, -5.0f});
  Run(120);
  ASSERT_EQ(arrivals.where.size(), 1u);
  EXPECT_LT(glm::distance(arrivals.where[0], glm::vec3(0.0f, 0.0f, -5.0f)), 7.0f / 60.0f + 1e-4f);
}

TEST_F(StraightMovementTest, WithinOneStepItArrivesAtOnceWithoutMoving) {
  // 0.05 m is less than the 0.117 m step, so the arrival is reported inside MoveTo itself, before
  // any frame runs. A listener must be ready for that.
  mover->MoveTo({0.05f, 0.0f, 0.0f});
  ASSERT_EQ(arrivals.where.size(), 1u);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_EQ(Position(), glm::vec3(0.0f));
}

TEST_F(StraightMovementTest, ADestinationReachedExactlyEndsTheMoveWithoutAnArrival) {
  mover->MoveTo({5.0f, 0.0f, 0.0f});
  Run(5);
  mover->Object().SetPosition({5.0f, 0.0f, 0.0f});  // carried there by something else
  // With no distance left the move just ends. This differs from stopping within a step of the
  // destination, which does report an arrival.
  Run(2);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_TRUE(arrivals.where.empty());
}

TEST_F(StraightMovementTest, SlowDownIsAFactorOnTheInitialSpeedAndStopStillsIt) {
  mover->SlowDown(0.5f);
  // The factor applies to the initial speed, not the current one, so a repeat does not compound: 7
  // × 0.5 = 3.5 both times, not 1.75.
  mover->SlowDown(0.5f);
  EXPECT_FLOAT_EQ(mover->GetSpeed(), 3.5f);
  mover->MoveTo({5.0f, 0.0f, 0.0f});
  Run(60);
  EXPECT_NEAR(Position().x, 3.5f + 3.5f / 60.0f, 1e-3f);
  mover->Stop();
  EXPECT_FLOAT_EQ(mover->GetSpeed(), 0.0f);
  EXPECT_FALSE(mover->IsMoving());
  const glm::vec3 stopped = Position();
  Run(10);
  EXPECT_EQ(Position(), stopped);
  EXPECT_TRUE(arrivals.where.empty());
}

TEST_F(StraightMovementTest, AnInactiveMoverIgnoresRequestsAndADeactivatedOneStops) {
  mover->MoveTo({5.0f, 0.0f, 0.0f});
  Run(5);
  mover->Deactivate();
  EXPECT_FALSE(mover->IsMoving());
  // A request made while inactive is lost rather than kept for later, so the move has to be asked
  // for again after Activate.
  mover->MoveTo({-5.0f, 0.0f, 0.0f});
  EXPECT_FALSE(mover->IsMoving());
  mover->Activate();
  mover->MoveTo({-5.0f, 0.0f, 0.0f});
  EXPECT_TRUE(mover->IsMoving());
}

class LineMovementTest : public ::testing::Test {
protected:
  // Sets all three phases to 1 s, so the cycle can be read off the clock: aiming up to 1 s,
  // running up to 2 s, coasting up to 3 s, then aiming again.
  LineMovement& Make(float acceleration, float cap) {
    SceneObject& object = engine.GetScene().CreateObject("Burst");
    auto& mover = object.AddComponent<LineMovement>();
    mover.sAcc = acceleration;
    mover.sForwardSpeedCap = cap;
    mover.refreshDuration = 1.0f;
    mover.runDuration = 1.0f;
    mover.slowDownDuration = 1.0f;
    mover.frictionRate = 5.0f;
    return mover;
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame. Without it a product a hair under 54, from 0.9 s,
    // would be cut to 53.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.RunFrame(kFrame);
  }
  Engine engine;
};

TEST_F(LineMovementTest, ItAimsThenRunsThenCoastsToAStopAndRepeats) {
  LineMovement& mover = Make(4.0f, 3.0f);
  engine.RunFrame(kFrame);
  mover.MoveTo({10.0f, 0.0f, 0.0f});
  EXPECT_TRUE(mover.IsMoving());
  Run(0.9f);
  EXPECT_FALSE(mover.IsAccelerating());
  EXPECT_LT(glm::distance(mover.Object().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 1e-4f) << "aimed at the destination";
  EXPECT_NEAR(mover.Object().Position().x, 0.0f, 1e-5f) << "no speed before the first run";
  // 1.2 s into the cycle, so 0.2 s into the run. The checks keep clear of the phase changes, where
  // a single frame would decide the result.
  Run(0.3f);
  EXPECT_TRUE(mover.IsAccelerating());
  Run(0.8f);
  // At 4 m/s² the cap of 3 m/s is reached after 0.75 s of the 1 s run.
  EXPECT_FLOAT_EQ(glm::length(mover.Velocity()), 3.0f) << "the speed stops at the cap";
  EXPECT_LT(glm::distance(mover.GetDirectionVector(), glm::vec3(1.0f, 0.0f, 0.0f)), 1e-4f) << "heading the way it runs";
  Run(0.2f);
  EXPECT_FALSE(mover.IsAccelerating());
  // This ends near 3 s. Friction needs only 3 / 5 = 0.6 s of the coast to take off all the speed.
  Run(0.8f);
  EXPECT_LT(glm::length(mover.Velocity()), 1e-5f) << "friction of 5 m/s² stills 3 m/s within the coast";
  Run(0.3f);
  EXPECT_FALSE(mover.IsAccelerating()) << "back to aiming";
  EXPECT_TRUE(mover.IsMoving()) << "it counts as moving until stopped";
}

TEST_F(LineMovementTest, WithoutAccelerationItNeverMovesAndALowerCapCutsTheSpeedAtOnce) {
  LineMovement& still = Make(0.0f, 10.0f);
  LineMovement& fast = Make(20.0f, 10.0f);
  engine.RunFrame(kFrame);
  still.MoveTo({0.0f, 0.0f, 10.0f});
  fast.MoveTo({0.0f, 0.0f, 10.0f});
  // 0.7 s into the run, 20 m/s² has long since passed the 0.5 s needed to reach 10 m/s, so the
  // fast mover is still running at its cap when that is lowered.
  Run(1.7f);
  EXPECT_NEAR(glm::length(still.Object().Position()), 0.0f, 1e-6f);
  ASSERT_TRUE(fast.IsAccelerating());
  ASSERT_GT(glm::length(fast.Velocity()), 6.0f);
  fast.sForwardSpeedCap = 2.0f;
  // One frame of friction would take off less than 0.1 m/s, so reaching 2 m/s here means that the
  // cap clamps the speed directly.
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(glm::length(fast.Velocity()), 2.0f);
}

/// A drifting mover on a body in the air, with ground triggers handed to it by hand.
class DriftyMovementTest : public ::testing::Test {
protected:
  void SetUp() override {
    SceneObject& cart = engine.GetScene().CreateObject("Cart");
    cart.SetPosition({0.0f, 0.5f, 0.0f});
    cart.AddComponent<SphereCollider>().SetRadius(0.5f);
    body = &cart.AddComponent<RigidBody>();
    mover = &cart.AddComponent<DriftyMovement>();
    mover->sAcc = 10.0f;
    mover->sForwardSpeedCap = 8.0f;
    for (int i = 0; i < 4; ++i) {
      SceneObject& pad = engine.GetScene().CreateObject("GroundPad");
      pad.SetPosition({0.0f, -100.0f, 0.0f});  // far from the cart: only the test says what touches it
      auto& trigger = pad.AddComponent<BoxCollider>();
      trigger.SetTrigger(true);
      pads.push_back(&trigger);
    }
    engine.RunFrame(kFrame);
  }
  // Brings the contact count to the given number by starting or ending contacts one at a time. The
  // count itself picks the pad, so contacts end in reverse order. There are four pads, so count
  // must lie between 0 and 4, and each call has to change the count or the loops would not end.
  void Touch(int count) {
    while (mover->GroundTouched() < count) mover->OnTriggerBegin(*pads[mover->GroundTouched()], *cart());
    while (mover->GroundTouched() > count) mover->OnTriggerEnd(*pads[mover->GroundTouched() - 1], *cart());
  }
  Collider* cart() { return mover->GetComponent<SphereCollider>(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }

  Engine engine;
  // Built from the engine, so it has to be declared after it; members are then destroyed in
  // reverse, the world first.
  PhysicsWorld world{engine};
  RigidBody* body = nullptr;
  DriftyMovement* mover = nullptr;
  std::vector<Collider*> pads;
};

TEST_F(DriftyMovementTest, OnTheGroundItDrivesAtItsCapWithGravityOffAndFacesItsDestination) {
  Touch(4);
  mover->MoveTo({0.0f, 0.5f, 50.0f});
  // 10 m/s² reaches the cap of 8 m/s in 0.8 s after about 3.2 m. The remaining 0.2 s adds 1.6 m,
  // which puts the cart past the 4 m checked below.
  Run(60);
  EXPECT_TRUE(mover->IsAccelerating());
  EXPECT_TRUE(mover->IsOnTheGround());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_NEAR(glm::length(mover->Velocity()), 8.0f, 1e-3f);
  EXPECT_GT(mover->Object().Position().z, 4.0f);
  mover->Stop();
  EXPECT_FALSE(mover->IsAccelerating());
  // Stop ends the drive at once, but gravity is looked at only after the next frame.
  Run(1);
  EXPECT_TRUE(body->UseGravity());
}

TEST_F(DriftyMovementTest, ATurnSnapsTheFacingWhileTheSidewaysSpeedDecaysByFriction) {
  Touch(4);
  mover->MoveTo({0.0f, 0.5f, 1000.0f});
  Run(60);
  ASSERT_NEAR(mover->Velocity().z, 8.0f, 1e-3f);
  const glm::vec3 at = mover->Object().Position();
  // The target is set sideways from where the cart is now, so the new heading is exactly +x and
  // the old speed along z is purely sideways.
  mover->MoveTo(at + glm::vec3(1000.0f, 0.0f, 0.0f));
  engine.RunFrame(kFrame);
  EXPECT_LT(glm::distance(mover->Object().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 1e-3f) << "faces right at once";
  // The old speed is sideways now, and friction (5 m/s²) takes it down step by step from the next step on.
  EXPECT_NEAR(mover->Velocity().z, 8.0f, 1e-3f);
  Run(30);
  EXPECT_NEAR(mover->Velocity().z, 8.0f - 30.0f * 5.0f / 60.0f, 0.02f);
  EXPECT_GT(mover->Velocity().x, 1.0f) << "and it drives into the new heading meanwhile";
  EXPECT_LT(glm::distance(mover->GetDirectionVector(), glm::normalize(mover->Velocity())), 1e-4f)
      << "its recorded heading is the way it slides, for a formation behind it";
}

TEST_F(DriftyMovementTest, GroundContactsDecideSteeringGravityAndEffectsByTheirThresholds) {
  struct Case {
    const char* name;
    int contacts;
    bool steers;
    bool gravity;
    bool onTheGround;
  };
  // The airborne case comes first, while the cart still has the facing it was created with. A
  // facing left over from a steered case could pass for steering.
  const Case cases[] = {{"airborne with two", 2, false, true, false},
                        {"three steer but keep gravity", 3, true, true, false},
                        {"four: gravity off, effects on", 4, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mover->Stop();
    mover->ResetPhysics();
    Touch(c.contacts);
    mover->MoveTo(mover->Object().Position() + glm::vec3(10.0f, 0.0f, 0.0f));
    engine.RunFrame(kFrame);
    EXPECT_EQ(mover->Object().Forward().x > 0.5f, c.steers);
    EXPECT_EQ(body->UseGravity(), c.gravity);
    EXPECT_EQ(mover->IsOnTheGround(), c.onTheGround);
  }
}

TEST_F(DriftyMovementTest, InTheAirItCoastsStraightAndSlowsByFriction) {
  Touch(4);
  mover->MoveTo({0.0f, 0.5f, 1000.0f});
  Run(30);
  const float speed = glm::length(mover->Velocity());
  // Ends two of the four contacts, which leaves one fewer than the three that steering needs.
  Touch(2);
  mover->MoveTo({1000.0f, 0.5f, 0.0f});
  Run(30);
  // Gravity is back on during these frames, so the sum works only because Velocity() leaves the
  // fall out. Friction takes 30 × 5/60 = 2.5 m/s.
  EXPECT_NEAR(glm::length(mover->Velocity()), speed - 30.0f * 5.0f / 60.0f, 0.02f) << "friction of 5 m/s² along the way it goes";
  EXPECT_LT(std::abs(mover->Velocity().x), 1e-3f) << "no steering in the air";
  EXPECT_TRUE(body->UseGravity());
}

}  // namespace
}  // namespace tumble::test
