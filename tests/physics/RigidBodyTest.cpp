/*
 * Puts rigid bodies through pushes, moves, changes of kind and bad input, then compares pose and
 * velocity after a known number of 1/60 s frames with values worked out by hand. Changes go in
 * through the body or its object, a frame carries them into Bullet, and the outcome is read back
 * from either; rays show whether Bullet's body stands where the object does. Tests that reuse the
 * fixture's world for several cases destroy their ball and step before the next one, while others
 * give each case its own engine and world. The shape test at the end needs no engine and compares
 * Bullet shapes directly.
 */
#include "PhysicsFixture.h"

#include "physics/BulletWorld.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace tumble::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

/// Height after `steps` of Bullet's semi-implicit Euler free fall from rest at `start`.
float FreeFall(float start, int steps) {
  const float dt = 1.0f / 60.0f;
  // Velocity is updated before position, so step k moves the body k · g · dt² and the sum is g ·
  // dt² · n(n + 1) / 2. Thirty steps fall about 1.267 m, against 1.226 m by g t² / 2; the 1e-3
  // tolerances below would reject the textbook formula.
  return start - 9.81f * dt * dt * static_cast<float>(steps * (steps + 1)) * 0.5f;
}

class RigidBodyTest : public PhysicsFixture {};

TEST_F(RigidBodyTest, ExplosionPushesAwayFromTheLoweredOriginWithLinearFalloff) {
  // With no gravity, the velocity after the step is the explosion's doing alone.
  physics.SetGravity({0.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    glm::vec3 position;
    float upwards;
    ForceMode mode;
    float mass;
    glm::vec3 expected;  // velocity change: force · (1 − d / r) / (mass for Impulse) along the push
  };
  // Force 10 over a radius of 10 from the origin.
  const Case cases[] = {
      {"HalfRadiusHalfForce", {5.0f, 0.0f, 0.0f}, 0.0f, ForceMode::VelocityChange, 1.0f, {5.0f, 0.0f, 0.0f}},
      {"QuarterRadius", {0.0f, 0.0f, -2.5f}, 0.0f, ForceMode::VelocityChange, 1.0f, {0.0f, 0.0f, -7.5f}},
      {"ImpulseDividesByMass", {5.0f, 0.0f, 0.0f}, 0.0f, ForceMode::Impulse, 2.0f, {2.5f, 0.0f, 0.0f}},
      // Pushed from (0, −3, 0) toward (4, 0, 0): direction (0.8, 0.6, 0), falloff by the true distance 4.
      {"UpwardsModifierLifts", {4.0f, 0.0f, 0.0f}, 3.0f, ForceMode::VelocityChange, 1.0f, {4.8f, 3.6f, 0.0f}},
      {"OutsideTheRadius", {10.5f, 0.0f, 0.0f}, 0.0f, ForceMode::VelocityChange, 1.0f, {0.0f, 0.0f, 0.0f}},
  };
  // HalfRadius gives 10 · (1 − 5 / 10) = 5 and QuarterRadius 7.5. For UpwardsModifierLifts the
  // strength is 10 · (1 − 4 / 10) = 6, giving (4.8, 3.6); using the distance of 5 from the lowered
  // origin would give (4, 3). OutsideTheRadius would come to −0.5, a pull inwards, if the falloff
  // were not cut at zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody& ball = MakeBall(c.position, 0.5f, c.mass);
    ball.AddExplosionForce(10.0f, {0.0f, 0.0f, 0.0f}, 10.0f, c.upwards, c.mode);
    Step();
    EXPECT_NEAR(glm::distance(ball.Velocity(), c.expected), 0.0f, 1e-4f);
    // Two cases place their ball at the same spot, so the old one must be out of the world first.
    ball.Object().Destroy();
    Step();
  }
}

TEST_F(RigidBodyTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
  // 40 m/s is 0.67 m a step; from x = −2.3 the centre goes −0.3 then +0.37, so a discrete step never sees
  // the ball (radius 0.1) inside the 5 cm wall at x = 0 and it tunnels. The sweep stops it at x ≈ −0.125.
  struct Case {
    const char* name;
    CollisionDetection detection;
    bool stops;
  };
  for (const Case& c : {Case{"Continuous", CollisionDetection::Continuous, true},
                        Case{"DiscreteTunnels", CollisionDetection::Discrete, false}}) {
    SCOPED_TRACE(c.name);
    // Declared before the world that is built on it, so it is destroyed after it.
    Engine local;
    PhysicsWorld world(local);
    world.SetGravity({0.0f, 0.0f, 0.0f});
    // Left at the origin, so the wall's near face is at x = −0.025. A ball of radius 0.1 touches
    // it with its centre at −0.125.
    local.GetScene().CreateObject("Wall").AddComponent<BoxCollider>().SetSize({0.05f, 4.0f, 4.0f});
    SceneObject& ball = local.GetScene().CreateObject("Bullet");
    ball.SetLocalPosition({-2.3f, 0.0f, 0.0f});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    RigidBody& body = ball.AddComponent<RigidBody>();
    body.SetDetection(c.detection);
    body.SetVelocity({40.0f, 0.0f, 0.0f});
    // Starts below any position the ball can take. The largest x is kept over all frames, because
    // a ball that entered the wall and was pushed back out would end at an innocent place.
    float farthest = -10.0f;
    for (int i = 0; i < 20; ++i) {
      local.RunFrame(1.0f / 60.0f);
      farthest = std::max(farthest, ball.Position().x);
    }
    if (c.stops) {
      EXPECT_LT(farthest, -0.125f + 0.02f) << "went into or through the wall";
      // Stopped at the wall, not thrown back from it: at most 0.1 m of rebound is allowed.
      EXPECT_GT(ball.Position().x, -0.125f - 0.1f);
      EXPECT_LT(body.Velocity().x, 1.0f);
    } else {
      // Unhindered, 20 steps at 40 m/s carry the ball from −2.3 to about 11, so 5 is well past the
      // wall. This case also proves that the setup really needs the sweep.
      EXPECT_GT(ball.Position().x, 5.0f);
    }
  }
}

TEST_F(RigidBodyTest, BadValuesAreRefusedWithOneErrorNamingTheObject) {
  struct Case {
    const char* name;
    std::function<void(RigidBody&)> apply;
  };
  // The cases cover setters, pushes and collider sizes. ZeroSizeBox adds a second collider to an
  // object that already has its sphere, so a refused shape must not upset the body it would have
  // joined.
  const Case cases[] = {
      {"MassZero", [](RigidBody& b) { b.SetMass(0.0f); }},
      {"MassNegative", [](RigidBody& b) { b.SetMass(-1.0f); }},
      {"MassNaN", [](RigidBody& b) { b.SetMass(kNaN); }},
      {"VelocityNaN", [](RigidBody& b) { b.SetVelocity({kNaN, 0.0f, 0.0f}); }},
      {"VelocityInfinite", [](RigidBody& b) { b.SetVelocity({0.0f, kInf, 0.0f}); }},
      {"SpinNaN", [](RigidBody& b) { b.SetAngularVelocity({0.0f, 0.0f, kNaN}); }},
      {"ForceNaN", [](RigidBody& b) { b.AddForce({kNaN, 0.0f, 0.0f}); }},
      {"ForceInfinite", [](RigidBody& b) { b.AddForce({0.0f, -kInf, 0.0f}, ForceMode::Impulse); }},
      {"ZeroSizeBox", [](RigidBody& b) { b.Object().AddComponent<BoxCollider>().SetSize(glm::vec3(0.0f)); }},
      {"ZeroRadiusSphere", [](RigidBody& b) { b.Object().GetComponent<SphereCollider>()->SetRadius(0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world for each case, so a value that slipped through cannot spoil the cases after it.
    Engine local;
    PhysicsWorld world(local);
    // The return type is spelled out because a lambda would otherwise deduce a plain `RigidBody`
    // and return by value instead of handing back the component itself.
    auto make = [&local](const char* name, float x) -> RigidBody& {
      SceneObject& object = local.GetScene().CreateObject(name);
      object.SetLocalPosition({x, 10.0f, 0.0f});
      object.AddComponent<SphereCollider>();
      return object.AddComponent<RigidBody>();
    };
    RigidBody& victim = make("Victim", 0.0f);
    // Stands 5 m away, out of contact, to show whether a bad number in one body spreads through
    // the solver to others.
    RigidBody& bystander = make("Bystander", 5.0f);
    {
      LogCapture log;
      c.apply(victim);
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
      EXPECT_TRUE(log.Contains(LogLevel::Error, "'Victim'"));
      // Run while the log is still captured: a value stored despite its error would come back as
      // further errors once stepping used it.
      for (int i = 0; i < 30; ++i) local.RunFrame(1.0f / 60.0f);
      EXPECT_EQ(log.Count(LogLevel::Error), 1) << "stepping logged more";
    }
    // Still the default mass, so a refused mass leaves the old one in force.
    EXPECT_FLOAT_EQ(victim.Mass(), 1.0f);
    // Exactly the free fall of an undisturbed body, about 8.733 after 30 steps.
    EXPECT_NEAR(bystander.Object().Position().y, FreeFall(10.0f, 30), 1e-3f);
    EXPECT_NEAR(bystander.Object().Position().x, 5.0f, 1e-5f);
    const glm::vec3 v = victim.Velocity();
    // The victim may fall like any other body; what counts is that its velocity has stayed finite.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_NEAR(victim.Object().Position().x, 0.0f, 1e-5f);
  }
}

TEST_F(RigidBodyTest, BodyThatOverflowsToInfinityIsPutBackAtRestAtItsLastGoodPose) {
  // Two of the largest finite forces sum to infinity inside Bullet: nothing refuses them on the way in.
  RigidBody& ball = MakeBall({0.0f, 10.0f, 0.0f});
  ball.Object().SetName("Rocket");
  RigidBody& bystander = MakeBall({5.0f, 10.0f, 0.0f});
  Step(10);
  // The pose at the end of the last good step, about y = 9.85. This is what the body must be put
  // back to.
  const glm::vec3 before = ball.Object().Position();
  LogCapture log;
  // Each force passes a finite check by itself; max + max overflows to infinity when they are
  // added up.
  const float huge = std::numeric_limits<float>::max();
  ball.AddForce({huge, 0.0f, 0.0f});
  ball.AddForce({huge, 0.0f, 0.0f});
  Step();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Rocket'"));
  EXPECT_NEAR(glm::distance(ball.Object().Position(), before), 0.0f, 1e-5f);
  // Exact comparison, as the velocity is replaced and not computed. The speed gained in the first
  // ten steps is lost too, which is why the fall below starts from rest.
  EXPECT_EQ(ball.Velocity(), glm::vec3(0.0f));
  Step(10);  // and falls again from there, from rest
  // Still one error: both forces were used up or dropped with the bad step, and do not overflow
  // again.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NEAR(ball.Object().Position().y, FreeFall(before.y, 10), 1e-3f);
  // Counts all the steps, 10 + 1 + 10 = 21. The bystander falls through the very step in which the
  // rocket was put back.
  EXPECT_NEAR(bystander.Object().Position().y, FreeFall(10.0f, 21), 1e-3f);
}

TEST_F(RigidBodyTest, ChildCollidersMakeOneBodyThatCarriesThem) {
  SceneObject& cart = GetScene().CreateObject("Cart");
  cart.SetLocalPosition({0.0f, 3.0f, 0.0f});
  RigidBody& body = cart.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  // Drag would slow the spin and leave the quarter turn short.
  body.SetAngularDrag(0.0f);
  SceneObject* wheels[2] = {};
  for (int i = 0; i < 2; ++i) {
    wheels[i] = &GetScene().CreateObject("Wheel");
    wheels[i]->SetParent(&cart, false);
    wheels[i]->SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
    wheels[i]->AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
  }
  // The wheels have colliders but no bodies of their own, so they must be folded into the cart's
  // body and not add to the count.
  EXPECT_EQ(physics.BodyCount(), 1);
  EXPECT_EQ(wheels[0]->GetComponent<BoxCollider>()->AttachedBody(), &body);
  EXPECT_EQ(wheels[1]->GetComponent<BoxCollider>()->AttachedBody(), &body);
  // A quarter turn about y in 30 steps: the right wheel goes from (1, 3, 0) to (0, 3, −1).
  body.SetAngularVelocity({0.0f, glm::half_pi<float>() * 2.0f, 0.0f});
  body.SetVelocity({0.0f, 0.0f, 0.0f});
  // The spin is π rad/s for half a second, which is π / 2. A positive turn about y carries +x
  // towards −z.
  Step(30);
  body.SetAngularVelocity({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(glm::distance(wheels[1]->Position(), glm::vec3(0.0f, 3.0f, -1.0f)), 0.0f, 0.01f);
  // The shape went with it: a ray down through the wheel's new place hits that wheel.
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0.0f, 10.0f, -1.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
  EXPECT_EQ(hit.collider, wheels[1]->GetComponent<BoxCollider>());
  // The wheel's box is 0.5 m high and centred at y = 3, so its top is at 3.25.
  EXPECT_NEAR(hit.distance, 10.0f - 3.25f, 0.01f);
  // The wheels now lie along z and there is no floor, so a ray down at x = 1 has nothing left to
  // hit.
  EXPECT_FALSE(physics.Raycast({1.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit)) << "left its old place";
}

TEST_F(RigidBodyTest, MovingADynamicBodysObjectTeleportsItKeepingVelocity) {
  physics.SetGravity({0.0f, 0.0f, 0.0f});
  RigidBody& ball = MakeBall({0.0f, 0.0f, 0.0f});
  ball.SetVelocity({1.0f, 0.0f, 0.0f});
  Step();
  // Moves the object, not the body. The next step has to take this over as the new start and still
  // add its own 1/60 m of travel.
  ball.Object().SetPosition({10.0f, 5.0f, 0.0f});
  Step();
  EXPECT_NEAR(glm::distance(ball.Object().Position(), glm::vec3(10.0f + 1.0f / 60.0f, 5.0f, 0.0f)), 0.0f, 1e-4f);
  // A jump of about 10 m in one frame would be some 600 m/s if it were read as motion.
  EXPECT_NEAR(glm::distance(ball.Velocity(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
  RaycastHit hit;
  // Asks Bullet itself: the object's position alone would not show a collision shape left behind
  // at the origin.
  EXPECT_TRUE(physics.Raycast({10.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
}

TEST_F(RigidBodyTest, IgnoredPairsHoldFromBeforeJoiningAndAcrossDeactivation) {
  MakeFloor();
  // Pointers, because the bodies are made inside the scope below and used after it.
  RigidBody* crate = nullptr;
  RigidBody* ball = nullptr;
  {
    Scene::Build build(GetScene());  // neither body is in the world yet
    crate = &MakeCrate({0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 5.0f);
    ball = &MakeBall({0.0f, 1.6f, 0.0f}, 0.2f);
    // Said while the pair is still being built, so the rule must be remembered and take effect
    // when the bodies join at the end of the scope.
    ball->IgnoreCollisionWith(*crate);
  }
  // Takes the ball out for one step and brings it back: the rule must outlast leaving and
  // rejoining the world.
  ball->Object().SetActive(false);
  Step();
  ball->Object().SetActive(true);
  Step(40);
  // Resting on the crate would leave the ball at 1.2, its top at 1.0 plus the radius 0.2. Ignoring
  // it, the ball drops on through to the floor.
  EXPECT_LT(ball->Object().Position().y, 0.6f) << "the ball should fall into the crate";

  // Lifted clear of the crate before the pair collides again; otherwise it would start deep inside
  // and be forced out instead of landing on top.
  ball->Object().SetPosition({0.0f, 1.6f, 0.0f});
  ball->SetVelocity(glm::vec3(0.0f));
  ball->IgnoreCollisionWith(*crate, false);
  Step(60);
  EXPECT_NEAR(ball->Object().Position().y, 1.2f, 0.05f) << "once heard again, it rests on the crate";
}

/// Makes a pushed kinematic body dynamic and gives the push again, as a puppet does with its muscles.
struct Waker {
  // Runs inside the push call itself, so the body has already been pushed when that call returns.
  // Turning it dynamic has to come before the push is repeated: still kinematic, it would ignore
  // the push again and report it here once more.
  void OnPushIgnored(RigidBody& body, const IgnoredPush& push) {
    ++heard;
    kind = push.kind;
    body.SetKinematic(false);
    // The kind decides which fields count: `point` is read for a force at a position alone. An
    // explosion has no kind of its own and arrives as the plain force it worked out to.
    switch (push.kind) {
      case IgnoredPush::Kind::Force: body.AddForce(push.value, push.mode); break;
      case IgnoredPush::Kind::ForceAtPosition: body.AddForceAtPosition(push.value, push.point, push.mode); break;
      case IgnoredPush::Kind::Torque: body.AddTorque(push.value, push.mode); break;
    }
  }
  int heard = 0;
  IgnoredPush::Kind kind = IgnoredPush::Kind::Force;
};

TEST_F(RigidBodyTest, APushOnAKinematicBodyIsHeardAndCanBeGivenAgainOnceDynamic) {
  physics.SetGravity({0.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    std::function<void(RigidBody&)> push;
    IgnoredPush::Kind kind;
    glm::vec3 velocity;  // after the step, once given again to the 2 kg ball
    float spin;          // rad/s about z
  };
  // A 4 N·s impulse on 2 kg gives 2 m/s. The explosion is 1 m away with radius 2, so half of its 8
  // arrives, 4 again. For AtAPoint the torque is (0, 1, 0) × (4, 0, 0) = (0, 0, −4), hence the
  // negative spin. The torque case turns at 0.4 / 0.2 = 2 rad/s.
  const Case cases[] = {
      {"Impulse", [](RigidBody& b) { b.AddForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse); }, IgnoredPush::Kind::Force,
       {2.0f, 0.0f, 0.0f}, 0.0f},
      {"Explosion", [](RigidBody& b) { b.AddExplosionForce(8.0f, {-1.0f, 0.0f, 0.0f}, 2.0f, 0.0f, ForceMode::Impulse); },
       IgnoredPush::Kind::Force, {2.0f, 0.0f, 0.0f}, 0.0f},
      // Off the centre by 1 m along y: the ball (I = 0.4 · 2 · 0.5²) turns at 4 / 0.2 rad/s.
      {"AtAPoint", [](RigidBody& b) { b.AddForceAtPosition({4.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, ForceMode::Impulse); },
       IgnoredPush::Kind::ForceAtPosition, {2.0f, 0.0f, 0.0f}, -20.0f},
      {"Torque", [](RigidBody& b) { b.AddTorque({0.0f, 0.0f, 0.4f}, ForceMode::Impulse); }, IgnoredPush::Kind::Torque,
       {0.0f, 0.0f, 0.0f}, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody& ball = MakeBall({0.0f, 0.0f, 0.0f}, 0.5f, 2.0f);
    ball.SetAngularDrag(0.0f);
    ball.SetKinematic(true);
    // Lets the ball enter the world as kinematic before it is pushed.
    Step();
    Waker waker;
    ball.PushIgnored.Subscribe<&Waker::OnPushIgnored>(waker);
    c.push(ball);
    // Checked before any step: the event comes during the push and not at the next frame.
    EXPECT_EQ(waker.heard, 1);
    EXPECT_EQ(waker.kind, c.kind);
    Step();
    EXPECT_FALSE(ball.IsKinematic());
    EXPECT_NEAR(glm::distance(ball.Velocity(), c.velocity), 0.0f, 1e-3f);
    EXPECT_NEAR(ball.AngularVelocity().z, c.spin, 1e-2f);
    c.push(ball);
    EXPECT_EQ(waker.heard, 1) << "a dynamic body takes the push itself";
    // The waker ends with this round of the loop while the event was given a reference to it, so
    // the subscription must go first.
    ball.PushIgnored.Unsubscribe<&Waker::OnPushIgnored>(waker);
    ball.Object().Destroy();
    Step();
  }
}

TEST_F(RigidBodyTest, ABodyKnowsWhomItIgnores) {
  RigidBody& a = MakeBall({0.0f, 0.0f, 0.0f});
  RigidBody& b = MakeBall({2.0f, 0.0f, 0.0f});
  RigidBody& c = MakeBall({4.0f, 0.0f, 0.0f});
  // Set from one side and read from both, then cleared from the same side and read from the other.
  // No frame runs, so the answer cannot depend on the bodies having been stepped.
  a.IgnoreCollisionWith(b);
  EXPECT_TRUE(a.IgnoresCollisionWith(b));
  EXPECT_TRUE(b.IgnoresCollisionWith(a)) << "both ways";
  EXPECT_FALSE(a.IgnoresCollisionWith(c));
  a.IgnoreCollisionWith(b, false);
  EXPECT_FALSE(b.IgnoresCollisionWith(a));
}

TEST_F(RigidBodyTest, AChangeBroughtInAtTheSyncKeepsAMoveMadeSinceTheLastStep) {
  // A change of mass or kind, or a new part, is brought in at the next sync; a move of the body's object in
  // the same frame must survive it, whether the body was dynamic or kinematic.
  physics.SetGravity({0.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    bool kinematicBefore;
    std::function<void(RigidBody&)> change;
  };
  // NewPart changes the body's shape, not just a number, and hangs the part off centre at z = 0.6.
  // The part covers z from 0.4 to 0.8, so the ray at z = 0 further down still tests the ball.
  const Case cases[] = {
      {"NewMass", false, [](RigidBody& b) { b.SetMass(3.0f); }},
      {"MadeKinematic", false, [](RigidBody& b) { b.SetKinematic(true); }},
      {"MadeDynamic", true, [](RigidBody& b) { b.SetKinematic(false); }},
      {"NewPart", false,
       [](RigidBody& b) {
         SceneObject& part = b.Object().GetScene().CreateObject("Part", &b.Object());
         part.SetLocalPosition({0.0f, 0.0f, 0.6f});
         part.AddComponent<SphereCollider>().SetRadius(0.2f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody& ball = MakeBall({0.0f, 0.0f, 0.0f});
    ball.SetKinematic(c.kinematicBefore);
    Step(2);
    // Move first, change second, with no step in between. Rebuilding the body from its last
    // simulated pose would put it back at the origin.
    ball.Object().SetPosition({6.0f, 1.0f, 0.0f});
    c.change(ball);
    Step();
    EXPECT_NEAR(glm::distance(ball.Object().Position(), glm::vec3(6.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);
    RaycastHit hit;
    // Bullet's body left at the origin would be 6 m away from this ray.
    EXPECT_TRUE(physics.Raycast({6.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit)) << "Bullet's body went too";
    ball.Object().Destroy();
    Step();
  }
}

TEST(RigidBodyRetypeTest, AChangeOfKindAndBackLeavesTheSimulationAsItWas) {
  // A crate resting on the floor is hit by a ball that joined after it. Kinematic for two steps of its rest
  // before the hit and then dynamic again, it must be solved as before, in its place among the bodies and with
  // its contact kept: the two runs end the same.
  const auto run = [](bool toggle) {
    Engine engine;
    PhysicsWorld physics(engine);
    MakeFloorIn(engine.GetScene(), 10.0f);
    SceneObject& crate = engine.GetScene().CreateObject("Crate");
    crate.SetLocalPosition({0.0f, 0.5f, 0.0f});
    crate.AddComponent<BoxCollider>();
    RigidBody& body = crate.AddComponent<RigidBody>();
    // Half a second for the crate to settle and form its contact with the floor, the contact that
    // the change of kind must not lose.
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
    SceneObject& ball = engine.GetScene().CreateObject("Ball");
    // Offset in height and in z, so the hit turns the crate as well as pushing it and a difference
    // in solving shows in more of the numbers.
    ball.SetLocalPosition({-2.0f, 0.7f, 0.1f});
    ball.AddComponent<SphereCollider>().SetRadius(0.2f);
    RigidBody& thrown = ball.AddComponent<RigidBody>();
    thrown.SetMass(5.0f);
    thrown.SetVelocity({12.0f, 0.0f, 0.0f});
    for (int i = 0; i < 60; ++i) {
      // The ball covers 0.2 m a step and must travel from −2 to about −0.7 to touch the crate's
      // face, six to seven steps. The crate is dynamic again from i = 4, before that.
      if (toggle) body.SetKinematic(i == 2 || i == 3);  // two steps kinematic while it rests, before the hit
      engine.RunFrame(1.0f / 60.0f);
    }
    const glm::vec3 at = crate.Position();
    const glm::quat turn = crate.Rotation();
    const glm::vec3 velocity = body.Velocity();
    return std::vector<float>{at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w, velocity.x, velocity.y, velocity.z};
  };
  const std::vector<float> plain = run(false);
  // Guards against an empty success: if the ball missed, the two runs would agree without testing
  // anything.
  EXPECT_GT(plain[0], 0.1f) << "the ball should shove the crate for the case to show anything";
  const std::vector<float> toggled = run(true);
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(toggled[i], plain[i], 1e-4f) << i;
}

TEST_F(RigidBodyTest, KinematicBodiesFollowTheirObjectAndPushDynamicOnes) {
  struct Case {
    const char* name;
    bool useMovePosition;  // else the object is moved directly
  };
  for (const Case& c : {Case{"ObjectMoved", false}, Case{"MovePosition", true}}) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld world(local);
    world.SetGravity({0.0f, 0.0f, 0.0f});
    SceneObject& pusher = local.GetScene().CreateObject("Pusher");
    pusher.SetLocalPosition({-3.0f, 0.0f, 0.0f});
    pusher.AddComponent<BoxCollider>().SetSize(glm::vec3(1.0f));
    RigidBody& kinematic = pusher.AddComponent<RigidBody>();
    kinematic.SetKinematic(true);
    SceneObject& ball = local.GetScene().CreateObject("Ball");
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<RigidBody>();
    // 2 m/s for 2 s: the pusher ends at x = 1, having met the ball (at x = 0) after 1 m.
    for (int i = 1; i <= 120; ++i) {
      // Worked out from the frame number, not added up, so rounding does not build up over the 120
      // frames.
      const glm::vec3 target(-3.0f + 2.0f * static_cast<float>(i) / 60.0f, 0.0f, 0.0f);
      if (c.useMovePosition) {
        // Both ways of moving must behave alike. The test never sets a velocity, so the push has
        // to come from the change of position, 1/30 m per frame.
        kinematic.MovePosition(target);
      } else {
        pusher.SetPosition(target);
      }
      local.RunFrame(1.0f / 60.0f);
    }
    EXPECT_NEAR(pusher.Position().x, 1.0f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(hit.body, &kinematic) << "the body is where its object is";
    // The pusher's face ends at 1.5 and the ball's radius is 0.5, so its centre should be at 2.0
    // or beyond, less 0.05 for overlap in the contact.
    EXPECT_GT(ball.Position().x, 1.0f + 0.5f + 0.5f - 0.05f) << "pushed ahead of the pusher's face";
    // The ball must have taken on the pusher's 2 m/s. One that was merely shoved out of the
    // overlap could be in the right place with too little speed.
    EXPECT_GE(ball.GetComponent<RigidBody>()->Velocity().x, 2.0f - 0.05f);
  }
}

TEST(ShapeResizeTest, AShapeResizedInPlaceIsTheShapeBulletWouldMakeNew) {
  // Every field a constructor sets must come out the same, or an edited collider would collide (and weigh)
  // unlike the same collider made at its new size. Compared bit for bit.
  const auto box = [](glm::vec3 half) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = half;
    return s;
  };
  // Serves spheres and capsules alike; the sphere cases pass a height of 0. A capsule's height
  // counts its round ends, so one no taller than twice its radius has no straight part left and
  // becomes a sphere.
  const auto round = [](ColliderShape::Kind kind, float radius, float height, int axis) {
    ColliderShape s;
    s.kind = kind;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
  };
  constexpr auto kSphere = ColliderShape::Kind::Sphere;
  constexpr auto kCapsule = ColliderShape::Kind::Capsule;
  struct Case {
    const char* name;
    ColliderShape from, to;
    glm::vec3 scale;
  };
  // `from` and `to` share one scale, as the resize is about the collider's own numbers. The thin
  // box is approached from both sides, since a margin that can shrink but not grow back would pass
  // in one direction. ShortCapsuleStaysASphere goes from 0.8 high with radius 0.5 to 1.0 with
  // radius 0.6, under twice the radius both times.
  const Case cases[] = {
      {"BoxGrows", box({0.5f, 0.5f, 0.5f}), box({1.0f, 0.2f, 2.0f}), glm::vec3(1.0f)},
      // Thinner than ten margins: Bullet makes the margin smaller, and must do so again after a resize.
      {"BoxBelowItsMargin", box({0.5f, 0.5f, 0.5f}), box({0.5f, 0.01f, 0.5f}), glm::vec3(1.0f)},
      {"BoxOutOfAThinOne", box({0.5f, 0.01f, 0.5f}), box({0.5f, 0.5f, 0.5f}), {2.0f, 1.0f, 0.5f}},
      {"Sphere", round(kSphere, 0.5f, 0.0f, 1), round(kSphere, 0.8f, 0.0f, 1), {1.0f, 3.0f, 1.0f}},
      {"CapsuleY", round(kCapsule, 0.3f, 1.8f, 1), round(kCapsule, 0.25f, 1.2f, 1), glm::vec3(1.0f)},
      {"CapsuleX", round(kCapsule, 0.3f, 1.8f, 0), round(kCapsule, 0.4f, 2.5f, 0), {1.5f, 1.0f, 1.0f}},
      {"CapsuleZ", round(kCapsule, 0.3f, 1.8f, 2), round(kCapsule, 0.1f, 0.5f, 2), glm::vec3(1.0f)},
      {"ShortCapsuleStaysASphere", round(kCapsule, 0.5f, 0.8f, 1), round(kCapsule, 0.6f, 1.0f, 1), glm::vec3(1.0f)},
  };
  // Turned about a slanted axis, so the bounds in this pose mix all three dimensions and an error
  // in one of them shows.
  const btTransform pose(btQuaternion(btVector3(1.0f, 2.0f, 3.0f).normalized(), 0.7f), btVector3(1.0f, -2.0f, 0.5f));
  const btVector3 directions[] = {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.3f, 0.5f, -0.8f}, {-0.6f, 0.1f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<btCollisionShape> edited = BuildShape(c.from, c.scale);
    const std::unique_ptr<btCollisionShape> fresh = BuildShape(c.to, c.scale);
    // Fatal when refused: `edited` would keep its old size and the comparisons would say nothing.
    ASSERT_TRUE(ResizeShape(*edited, c.to, c.scale));
    ASSERT_EQ(edited->getShapeType(), fresh->getShapeType());
    EXPECT_EQ(edited->getMargin(), fresh->getMargin());
    // Valid because Bullet's box, sphere and capsule all derive from `btConvexInternalShape`; the
    // type check above confirms that the two shapes are of one kind.
    const auto& a = static_cast<const btConvexInternalShape&>(*edited);
    const auto& b = static_cast<const btConvexInternalShape&>(*fresh);
    // For a box Bullet stores these with the margin already taken off, so a resize that used a
    // stale margin is caught here as well.
    EXPECT_EQ(a.getImplicitShapeDimensions(), b.getImplicitShapeDimensions());
    btVector3 lowA, highA, lowB, highB;
    a.getAabb(pose, lowA, highA);
    b.getAabb(pose, lowB, highB);
    EXPECT_EQ(lowA, lowB);
    EXPECT_EQ(highA, highB);
    btVector3 inertiaA, inertiaB;
    // The mass is arbitrary but must be the same for both, as inertia scales with it.
    a.calculateLocalInertia(3.0f, inertiaA);
    b.calculateLocalInertia(3.0f, inertiaB);
    EXPECT_EQ(inertiaA, inertiaB);
    // The support point is what Bullet's convex collision tests ask a shape for, so agreement here
    // means contacts agree too. The directions include slanted ones and ones not of unit length.
    for (const btVector3& d : directions) EXPECT_EQ(a.localGetSupportingVertex(d), b.localGetSupportingVertex(d));
  }

  // Another kind of Bullet shape is refused, for the caller to swap in a new one.
  const std::unique_ptr<btCollisionShape> capsule = BuildShape(round(kCapsule, 0.5f, 2.0f, 1), glm::vec3(1.0f));
  // A height of 0.6 is less than twice the radius of 0.5, so this needs a sphere shape and the
  // capsule cannot be edited into one.
  EXPECT_FALSE(ResizeShape(*capsule, round(kCapsule, 0.5f, 0.6f, 1), glm::vec3(1.0f))) << "now a sphere";
  // Radius and height are unchanged. Bullet's capsules share one shape type for all axes, so
  // comparing types is not enough and the axis has to be checked as well.
  EXPECT_FALSE(ResizeShape(*capsule, round(kCapsule, 0.5f, 2.0f, 0), glm::vec3(1.0f))) << "along another axis";
  EXPECT_FALSE(ResizeShape(*capsule, box(glm::vec3(0.5f)), glm::vec3(1.0f)));
}

}  // namespace
}  // namespace tumble::test
