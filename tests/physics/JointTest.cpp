/*
 * Steps a physics world and compares how fixed, hinge and configurable joints hold, turn, limit
 * and release bodies with values worked out by hand. The fixture's builders make a hinged pendulum
 * or a plain box; a test adds or tunes a joint, steps, then reads the joint's state, the object's
 * transform or both. A joint given no connected body holds its object to a fixed point of the
 * world. Tests that loop over cases share one scene, so each pass destroys its objects and takes
 * one more step before the next pass builds in the same place.
 */
#include "PhysicsFixture.h"

#include "physics/ConfigurableJoint.h"
#include "physics/Contact.h"
#include "physics/FixedJoint.h"
#include "physics/HingeJoint.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace tumble::test {
namespace {

// The expected periods and falls are computed from this number, not read from the world, so it has
// to match the gravity the world applies.
constexpr float kGravity = 9.81f;
const glm::vec3 kPivot{0.0f, 5.0f, 0.0f};

/// Turn of `rotation` about z, in degrees.
float RollDegrees(const glm::quat& rotation) { return glm::degrees(glm::roll(rotation)); }

class JointFixture : public PhysicsFixture {
protected:
  /// A small ball hanging `length` metres from `kPivot` on a hinge about z, turned `degrees` from straight down.
  HingeJoint& MakePendulum(float length, float degrees) {
    SceneObject& bob = GetScene().CreateObject("Bob");
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    // The turn swings the bob about the pivot: 2 m at 5° puts it at about (0.17, 3.01, 0). The
    // object gets the same turn, so its local anchor (0, length, 0) lands exactly on kPivot and
    // the hinge starts without any error to correct.
    bob.SetLocalPosition(kPivot + turn * glm::vec3(0.0f, -length, 0.0f));
    bob.SetLocalRotation(turn);
    bob.AddComponent<SphereCollider>().SetRadius(0.05f);
    auto& body = bob.AddComponent<RigidBody>();
    // Drag would shrink the swing and disturb the measured period; a test that wants the bob to
    // come to rest sets its own.
    body.SetAngularDrag(0.0f);
    auto& hinge = bob.AddComponent<HingeJoint>();
    hinge.SetAxis({0.0f, 0.0f, 1.0f});
    hinge.SetAnchor({0.0f, length, 0.0f});
    return hinge;
  }

  /// A box of `size` at `position`, dynamic.
  RigidBody& MakeBox(const char* name, const glm::vec3& position, const glm::vec3& size, float mass = 1.0f) {
    SceneObject& object = GetScene().CreateObject(name);
    object.SetLocalPosition(position);
    object.AddComponent<BoxCollider>().SetSize(size);
    auto& body = object.AddComponent<RigidBody>();
    body.SetMass(mass);
    return body;
  }
};

// Times the swing by the moments the bob passes below the pivot, which are sharper than its
// turning points, where it barely moves.
TEST_F(JointFixture, APendulumKeepsItsLengthAndSwingsWithTheSmallAnglePeriod) {
  struct Case {
    const char* name;
    float length;
  };
  for (const Case c : {Case{"half a metre", 0.5f}, Case{"two metres", 2.0f}}) {
    SCOPED_TRACE(c.name);
    HingeJoint& hinge = MakePendulum(c.length, 5.0f);
    SceneObject& bob = hinge.Object();
    // The small-angle formula 2π √(L / g) gives about 1.42 s for half a metre and 2.84 s for two
    // metres.
    const float expected = 2.0f * std::numbers::pi_v<float> * std::sqrt(c.length / kGravity);
    std::vector<float> crossings;  // times x passes the pivot, interpolated within the step
    float previousX = bob.Position().x;
    float worstStretch = 0.0f;
    for (int i = 1; i <= static_cast<int>(4.0f * expected / kStep); ++i) {
      bob.GetComponent<RigidBody>()->WakeUp();  // a 5° swing is slow enough for the world to put it to sleep
      Step();
      const float x = bob.Position().x - kPivot.x;
      worstStretch = std::max(worstStretch, std::abs(glm::length(bob.Position() - kPivot) - c.length));
      // A change of sign means the bob passed x = 0 during this step. The straight line between
      // both samples gives the moment: from 0.02 to -0.01 it is 0.02 / 0.03, two thirds into the
      // step.
      if ((previousX > 0.0f) != (x > 0.0f)) crossings.push_back((i - 1 + previousX / (previousX - x)) * kStep);
      previousX = x;
    }
    EXPECT_LT(worstStretch, 0.01f);
    // Released at its widest, the bob crosses at a quarter period and then every half, so four
    // periods hold about eight crossings. The check also keeps the division below from running on
    // too few.
    ASSERT_GE(crossings.size(), 6u);
    // Neighbouring crossings are half a period apart, hence the factor 2; n crossings span n - 1
    // halves. Averaging over all of them spreads the error of a single crossing.
    const float period = 2.0f * (crossings.back() - crossings.front()) / static_cast<float>(crossings.size() - 1);
    // 5° adds 0.05 % to the period; the rest of the 1.5 % allows for the integrator.
    EXPECT_NEAR(period, expected, 0.015f * expected);
    bob.Destroy();
    Step();
  }
}

TEST_F(JointFixture, AFixedJointKeepsTheRelativePoseThroughAFallAndTumble) {
  MakeFloor();
  RigidBody& base = MakeBox("Base", {0.0f, 2.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
  RigidBody& arm = MakeBox("Arm", {0.6f, 2.3f, 0.0f}, {0.6f, 0.2f, 0.2f}, 0.5f);
  arm.Object().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  auto& joint = arm.Object().AddComponent<FixedJoint>();
  joint.SetConnectedBody(&base);
  base.SetAngularVelocity({2.0f, 0.0f, 3.0f});
  // The arm's pose in the base's own frame. Whatever the two do together, falling or tumbling,
  // cancels out, and only slip in the joint remains.
  const auto relative = [&] {
    const glm::quat inverse = glm::inverse(base.Object().Rotation());
    return std::pair{inverse * (arm.Object().Position() - base.Object().Position()), inverse * arm.Object().Rotation()};
  };
  // Taken before the first step, so it is the pose as built that the joint is held to.
  const auto [startOffset, startTurn] = relative();
  Step(150);
  EXPECT_LT(base.Object().Position().y, 0.6f);  // it did land
  const auto [offset, turn] = relative();
  EXPECT_LT(glm::length(offset - startOffset), 0.01f);
  EXPECT_LT(glm::degrees(glm::angle(glm::inverse(startTurn) * turn)), 1.0f);
}

// The limits count from the pose the hinge was made in, not from straight down. Starting at 90°
// with a minimum of -40° the bob stops at 50° from straight down, and starting at -90° with a
// maximum of 25° at -65°. Both stops come before the lowest point, so gravity keeps pressing the
// bob onto them.
TEST_F(JointFixture, HingeLimitsStopTheSwing) {
  struct Case {
    const char* name;
    float start;     // degrees from straight down; ±90 is level
    float min, max;  // limits
    float stop;      // where it comes to rest
  };
  const Case cases[] = {
      {"falls clockwise onto min", 90.0f, -40.0f, 40.0f, -40.0f},
      {"falls counter-clockwise onto max", -90.0f, -60.0f, 25.0f, 25.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HingeJoint& hinge = MakePendulum(1.0f, c.start);
    hinge.Object().GetComponent<RigidBody>()->SetAngularDrag(2.0f);
    hinge.SetLimits(c.min, c.max);
    hinge.SetUseLimits(true);
    const float startRoll = RollDegrees(hinge.Object().Rotation());
    float furthest = 0.0f;
    for (int i = 0; i < 180; ++i) {
      Step();
      const float angle = RollDegrees(hinge.Object().Rotation()) - startRoll;
      // Keeps the sign of the largest turn, so a swing to the wrong side fails the comparison as
      // well as one that goes too far.
      if (std::abs(angle) > std::abs(furthest)) furthest = angle;
    }
    EXPECT_NEAR(hinge.Angle(), c.stop, 2.0f);
    EXPECT_NEAR(RollDegrees(hinge.Object().Rotation()) - startRoll, c.stop, 2.0f);
    EXPECT_NEAR(furthest, c.stop, 4.0f);  // no swing through the stop
    hinge.Object().Destroy();
    Step();
  }
}

TEST_F(JointFixture, AHingeMotorTurnsAtItsVelocity) {
  HingeJoint& hinge = MakePendulum(1.0f, 0.0f);
  hinge.Object().GetComponent<RigidBody>()->SetUseGravity(false);
  hinge.SetMotor(90.0f, 50.0f);
  hinge.SetUseMotor(true);
  // Leaves the motor a few steps to get up to speed. The 30 steps measured after that are half a
  // second, in which 90° per second makes 45°.
  Step(6);
  const float before = hinge.Angle();
  Step(30);
  EXPECT_NEAR(hinge.Angle() - before, 45.0f, 2.0f);
}

// Holding 45° takes 9.81 · sin 45° ≈ 6.9 N·m, well under the first cap of 200 and above the second
// of 3. The second case accepts 15° to 35°, which takes in both the 18° an exact 3 N·m would hold
// and the measured 29°.
TEST_F(JointFixture, AConfigurableDriveHoldsItsTargetAgainstGravity) {
  struct Case {
    const char* name;
    float spring, damper, maxForce;
    float reached;  // degrees about x, where the limb settles
    float tolerance;
  };
  // The limb: 2 kg, 1 m, hanging from its top: gravity's torque is 9.81 N·m · sin(angle).
  const Case cases[] = {
      {"stiff", 5000.0f, 100.0f, 200.0f, 45.0f, 2.0f},
      // Measured: the motor stalls near 29°, i.e. at about 4.8 N·m, not 3: the cap is not an exact torque.
      {"capped below the need falls short", 5000.0f, 100.0f, 3.0f, 25.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody& limb = MakeBox("Limb", {0.0f, 4.0f, 0.0f}, {0.2f, 1.0f, 0.2f}, 2.0f);
    auto& joint = limb.Object().AddComponent<ConfigurableJoint>();
    joint.SetAnchor({0.0f, 0.5f, 0.0f});
    joint.SetDrive(c.spring, c.damper, c.maxForce);
    joint.SetTargetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    Step(240);
    const glm::quat turn = limb.Object().Rotation();
    EXPECT_NEAR(glm::degrees(glm::pitch(turn)), c.reached, c.tolerance);
    EXPECT_NEAR(joint.Angles().x, c.reached, c.tolerance);
    // The anchor carried by the limb's turn must still be at (0, 4.5, 0), the top of the limb as
    // built: the drive may turn the limb but not pull it off its joint.
    EXPECT_NEAR(glm::length(limb.Object().Position() + turn * glm::vec3(0.0f, 0.5f, 0.0f) - glm::vec3(0.0f, 4.5f, 0.0f)),
                0.0f, 0.02f);

    joint.SetDrive(0.0f, 0.0f, 0.0f);
    float lowest = 90.0f;
    for (int i = 0; i < 60; ++i) {
      Step();
      lowest = std::min(lowest, glm::degrees(glm::pitch(limb.Object().Rotation())));
    }
    EXPECT_LT(lowest, 5.0f) << "with the drive off the limb swings down";
    limb.Object().Destroy();
    Step();
  }
}

// The body is put to sleep first, so only the new target can set it moving again. In the limited
// case the target of 45° lies beyond the 30° limit, so coming to rest at 30° shows that the limit
// still holds after the change.
TEST_F(JointFixture, ANewTargetForAConnectedDriveWakesItsBodyAndKeepsTheLimits) {
  struct Case {
    const char* name;
    float limit;    // degrees either way about x; 0: free
    float reached;  // degrees about x
  };
  const Case cases[] = {{"free", 0.0f, 45.0f}, {"limited below the target", 30.0f, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody& limb = MakeBox("Limb", {0.0f, 4.0f, 0.0f}, {0.2f, 1.0f, 0.2f}, 2.0f);
    auto& joint = limb.Object().AddComponent<ConfigurableJoint>();
    joint.SetAnchor({0.0f, 0.5f, 0.0f});
    if (c.limit > 0.0f) {
      joint.SetAngularXMotion(JointMotion::Limited);
      joint.SetAngularXLimits(-c.limit, c.limit);
    }
    joint.SetDrive(5000.0f, 100.0f, 200.0f);
    Step(30);  // connected, hanging at its start pose
    limb.Sleep();
    Step();
    ASSERT_TRUE(limb.IsSleeping());
    joint.SetTargetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    Step(240);
    EXPECT_NEAR(joint.Angles().x, c.reached, 3.0f);
    limb.Object().Destroy();
    Step();
  }
}

TEST_F(JointFixture, ConfigurableLimitsBoundTheAngles) {
  RigidBody& limb = MakeBox("Limb", {0.0f, 4.0f, 0.0f}, {0.2f, 1.0f, 0.2f}, 2.0f);
  limb.SetAngularDrag(1.0f);
  auto& joint = limb.Object().AddComponent<ConfigurableJoint>();
  joint.SetAnchor({0.0f, 0.5f, 0.0f});
  joint.SetAngularXMotion(JointMotion::Limited);
  joint.SetAngularXLimits(-10.0f, 20.0f);
  joint.SetAngularYMotion(JointMotion::Locked);
  joint.SetAngularZMotion(JointMotion::Limited);
  joint.SetAngularZLimit(15.0f);
  limb.SetAngularVelocity({6.0f, 6.0f, -6.0f});
  // Start beyond any angle expected here, so the first sample replaces both.
  glm::vec3 high{-180.0f}, low{180.0f};
  for (int i = 0; i < 120; ++i) {
    Step();
    high = glm::max(high, joint.Angles());
    low = glm::min(low, joint.Angles());
  }
  // The starting spin drives x up and z down, so those two limits must be reached as well as kept.
  // The lower x limit need not be reached, so it is only checked as a bound.
  EXPECT_NEAR(high.x, 20.0f, 3.0f);
  EXPECT_GT(low.x, -13.0f);
  EXPECT_LT(std::max(std::abs(low.y), std::abs(high.y)), 2.0f);
  EXPECT_NEAR(low.z, -15.0f, 3.0f);
}

/// Counts contacts that began on its object.
class ContactCounter : public Component, public ContactListener {
public:
  void OnContactBegin(const Contact&) override { ++begun; }
  int begun = 0;
};

TEST_F(JointFixture, JointedBodiesDoNotCollideUnlessAsked) {
  for (const bool collide : {false, true}) {
    SCOPED_TRACE(collide ? "collision on" : "collision off (default)");
    RigidBody& base = MakeBox("Base", {0.0f, 3.0f, 0.0f}, glm::vec3(1.0f));
    // Keeps the base in place while the arm stays dynamic, since two solids of which neither is
    // dynamic would never report a contact.
    base.SetKinematic(true);
    RigidBody& arm = MakeBox("Arm", {0.8f, 3.0f, 0.0f}, glm::vec3(1.0f));  // overlaps the base by 0.2 m
    auto& counter = arm.Object().AddComponent<ContactCounter>();
    auto& hinge = arm.Object().AddComponent<HingeJoint>();
    // Puts the anchor at the base's centre, (0, 3, 0). The boxes overlap from the start, so a
    // contact begins without any motion if the pair may collide.
    hinge.SetAnchor({-0.8f, 0.0f, 0.0f});
    hinge.SetAxis({0.0f, 0.0f, 1.0f});
    hinge.SetEnableCollision(collide);
    hinge.SetConnectedBody(&base);
    Step(20);
    EXPECT_EQ(counter.begun > 0, collide);
    base.Object().Destroy();
    arm.Object().Destroy();
    Step();
  }
}

enum class Removal { DisableJoint, DestroyJoint, DisableParent, DestroyParent, DestroyParentObject, DisableChild };

// Each case takes away one part of a hanging pair and checks what the child does next. The child
// hangs half a metre clear below the parent, so even with collision on it can fall without
// touching it.
TEST_F(JointFixture, RemovingABodyOrTheJointDropsTheConstraintSafely) {
  struct Case {
    const char* name;
    Removal removal;
    bool collide;
  };
  const Case cases[] = {
      {"disable joint", Removal::DisableJoint, false},
      {"destroy joint", Removal::DestroyJoint, false},
      {"disable parent body", Removal::DisableParent, false},
      {"destroy parent body", Removal::DestroyParent, false},
      {"destroy parent body, collision on", Removal::DestroyParent, true},
      {"destroy parent object, collision on", Removal::DestroyParentObject, true},
      {"disable child body", Removal::DisableChild, false},
      {"disable child body, collision on", Removal::DisableChild, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parent fixed to the world; child hangs on the parent; both sleep-free at rest first.
    RigidBody& parent = MakeBox("Parent", {0.0f, 6.0f, 0.0f}, glm::vec3(0.5f));
    parent.Object().AddComponent<FixedJoint>();
    RigidBody& child = MakeBox("Child", {0.0f, 5.0f, 0.0f}, glm::vec3(0.5f));
    SceneObject& parentObject = parent.Object();  // outlives the parent's body in some cases
    auto& joint = child.Object().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&parent);
    joint.SetEnableCollision(c.collide);
    Step(60);
    // Without a working joint here, the free fall checked below would prove nothing about the
    // removal.
    ASSERT_TRUE(joint.IsConnected());
    ASSERT_NEAR(child.Object().Position().y, 5.0f, 0.01f);

    switch (c.removal) {
      case Removal::DisableJoint: joint.SetEnabled(false); break;
      case Removal::DestroyJoint: joint.Destroy(); break;
      case Removal::DisableParent: parent.SetEnabled(false); break;
      case Removal::DestroyParent: parent.Destroy(); break;
      case Removal::DestroyParentObject: parent.Object().Destroy(); break;
      case Removal::DisableChild: child.SetEnabled(false); break;
    }
    Step(30);  // half a second
    // A disabled body does not fall, so the child waits at 5 m and is joined again there, while
    // the parent stays fixed to the world.
    if (c.removal == Removal::DisableChild) {
      EXPECT_FALSE(joint.IsConnected());
      EXPECT_NEAR(parent.Object().Position().y, 6.0f, 0.01f);
      child.SetEnabled(true);  // back: the joint is made again where the child now is
      Step(30);
      EXPECT_TRUE(joint.IsConnected());
      EXPECT_NEAR(child.Object().Position().y, 5.0f, 0.01f);
    } else {
      // Half a second of free fall is 0.5 · 9.81 · 0.25 ≈ 1.23 m, which leaves the child near 3.77
      // m.
      EXPECT_NEAR(child.Object().Position().y, 5.0f - 0.5f * kGravity * 0.25f, 0.1f) << "the child falls freely";
    }
    child.Object().Destroy();
    // In the excluded case the object is already gone and the reference no longer valid.
    if (c.removal != Removal::DestroyParentObject) parentObject.Destroy();
    Step();
  }
}

TEST_F(JointFixture, AJointSurvivesItsBodyBeingRebuilt) {
  HingeJoint& hinge = MakePendulum(1.0f, 30.0f);
  SceneObject& bob = hinge.Object();
  // Lets the hinge connect and swing first, so that the new collider changes a body already held
  // by a joint.
  Step(20);
  auto& extra = bob.AddComponent<BoxCollider>();  // the body is rebuilt with a compound shape
  extra.SetSize(glm::vec3(0.1f));
  extra.SetCenter({0.0f, -0.1f, 0.0f});
  float worstStretch = 0.0f;
  for (int i = 0; i < 120; ++i) {
    Step();
    // Measures to the object's origin, which the anchor keeps 1 m from the pivot wherever the
    // added box moves the centre of mass.
    worstStretch = std::max(worstStretch, std::abs(glm::length(bob.Position() - kPivot) - 1.0f));
  }
  EXPECT_TRUE(hinge.IsConnected());
  EXPECT_LT(worstStretch, 0.01f);
  EXPECT_GT(std::abs(hinge.Angle()), 1.0f) << "still swinging";
}

TEST_F(JointFixture, AJointBreaksAboveItsBreakForce) {
  struct Case {
    const char* name;
    float breakForce;  // against the ball's 9.81 N weight
    bool breaks;
  };
  for (const Case c : {Case{"weaker than the weight", 5.0f, true}, Case{"stronger", 30.0f, false}}) {
    SCOPED_TRACE(c.name);
    RigidBody& ball = MakeBall({0.0f, 5.0f, 0.0f}, 0.2f);
    auto& joint = ball.Object().AddComponent<FixedJoint>();
    joint.SetBreakForce(c.breakForce);
    Step(30);
    EXPECT_EQ(joint.IsBroken(), c.breaks);
    // A ball set free falls about 1.2 m in these 30 steps and a held one stays at 5 m, so 4.5 m
    // tells them apart even if the break comes a few steps late.
    EXPECT_EQ(ball.Object().Position().y < 4.5f, c.breaks);
    ball.Object().Destroy();
    Step();
  }
}

}  // namespace
}  // namespace tumble::test
