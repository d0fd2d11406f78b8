/*
 * Each test builds a small scene, changes components, then steps the world or casts a ray and
 * checks that Bullet has taken the changes in. Edits wait until the next step or query, and the
 * sync counter shows when that happened, so the order of edits, reads, rays and steps is part of
 * what is tested. Body getters, by contrast, must answer without causing a sync. Collider sequence
 * numbers and contact counts show whether a shape stayed in the world or was taken out and put
 * back.
 */
#include "PhysicsFixture.h"

#include "physics/Contact.h"
#include "physics/HingeJoint.h"

#include <glm/geometric.hpp>

#include <vector>

namespace tumble::test {
namespace {

constexpr float kTolerance = 1e-3f;  // metres: ray results are exact up to Bullet's margins
// Bullet's ray against a capsule's side converges to within a few millimetres.
constexpr float kCapsuleTolerance = 0.01f;

class SyncTest : public PhysicsFixture {
protected:
  /// The height where a ray straight down from high above first meets something at (x, z), or −1.
  float TopAt(float x, float z) {
    RaycastHit hit;
    // The ray covers y = 50 down to y = −50. A call also brings in pending changes, so it can
    // raise the sync count as a step does.
    return physics.Raycast({x, 50.0f, z}, {0.0f, -1.0f, 0.0f}, 100.0f, hit) ? hit.point.y : -1.0f;
  }
};

TEST_F(SyncTest, ChangesComeInOnceBeforeTheStepOrAtTheFirstQueryAndNeverThroughAGetter) {
  MakeFloor();
  std::vector<RigidBody*> balls;
  // Centres 1.5 m apart with a radius of 0.5 leave half a metre between neighbours, so the balls
  // do not touch.
  for (int i = 0; i < 10; ++i) balls.push_back(&MakeBall({static_cast<float>(i) * 1.5f, 2.0f, 0.0f}));
  SceneObject& door = GetScene().CreateObject("Door");
  door.SetLocalPosition({0.0f, 3.0f, 5.0f});
  door.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 0.1f});
  door.AddComponent<RigidBody>();
  auto& hinge = door.AddComponent<HingeJoint>();
  // The box is 1 m wide, so x = −0.5 puts the hinge on its edge.
  hinge.SetAnchor({-0.5f, 0.0f, 0.0f});

  for (RigidBody* ball : balls) {
    (void)ball->Velocity();
    (void)ball->AngularVelocity();
    (void)ball->PointVelocity(glm::vec3(0.0f));
    (void)ball->IsSleeping();
    // The body is found even though neither it nor the collider has reached Bullet yet.
    EXPECT_EQ(ball->Object().GetComponent<SphereCollider>()->AttachedBody(), ball);
  }
  EXPECT_FALSE(hinge.IsConnected()) << "made only when the world syncs";
  EXPECT_EQ(hinge.Angle(), 0.0f);
  EXPECT_EQ(physics.SyncCount(), 0) << "a getter brought pending changes in";

  Step();
  // The floor, ten balls, door and hinge all go in with a single sync.
  EXPECT_EQ(physics.SyncCount(), 1);
  EXPECT_TRUE(hinge.IsConnected());
  Step(5);
  EXPECT_EQ(physics.SyncCount(), 1) << "synced with nothing pending";

  MakeBall({30.0f, 2.0f, 0.0f});
  // Centre at 2 plus radius 0.5 gives 2.5.
  EXPECT_NEAR(TopAt(30.0f, 0.0f), 2.5f, kTolerance) << "the query sees the ball added since the step";
  EXPECT_EQ(physics.SyncCount(), 2);
  EXPECT_NEAR(TopAt(30.0f, 0.0f), 2.5f, kTolerance);
  Step();
  // This count covers the repeated ray as well: with nothing pending, neither it nor the step
  // syncs.
  EXPECT_EQ(physics.SyncCount(), 2) << "the query left nothing for the step";
}

TEST_F(SyncTest, ABodyNotYetInBulletAnswersFromWhatWasSetOnIt) {
  // Without gravity the step leaves the velocities as they were set, so they can be compared
  // closely afterwards.
  physics.SetGravity({0.0f, 0.0f, 0.0f});
  RigidBody& ball = MakeBall({0.0f, 5.0f, 0.0f}, 0.5f, 2.0f);
  ball.SetAngularDrag(0.0f);
  ball.SetVelocity({1.0f, 2.0f, 3.0f});
  ball.SetAngularVelocity({0.0f, 0.0f, 4.0f});
  EXPECT_EQ(ball.Velocity(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(ball.AngularVelocity(), glm::vec3(0.0f, 0.0f, 4.0f));
  // v + ω × r with r = (1, 0, 0) from the centre: (0, 0, 4) × (1, 0, 0) = (0, 4, 0).
  EXPECT_EQ(ball.PointVelocity({1.0f, 5.0f, 0.0f}), glm::vec3(1.0f, 6.0f, 3.0f));
  EXPECT_FALSE(ball.IsSleeping());
  RigidBody& sleeper = MakeBall({4.0f, 5.0f, 0.0f});
  sleeper.SetVelocity({0.0f, 1.0f, 0.0f});
  // Sleeping comes after the velocity is set, to show that it clears the (0, 1, 0) given just
  // before.
  sleeper.Sleep();
  EXPECT_TRUE(sleeper.IsSleeping());
  EXPECT_EQ(sleeper.Velocity(), glm::vec3(0.0f));
  // Proves that the answers above came from the components' own values; after a sync they could
  // have been Bullet's.
  ASSERT_EQ(physics.SyncCount(), 0);

  Step();
  EXPECT_NEAR(glm::distance(ball.Velocity(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(ball.AngularVelocity(), glm::vec3(0.0f, 0.0f, 4.0f)), 0.0f, 1e-5f);
  // One step lasts 1/60 s, so the ball ends at about (0.0167, 5.0333, 0.05).
  EXPECT_NEAR(glm::distance(ball.Object().Position(), glm::vec3(1.0f, 2.0f, 3.0f) / 60.0f + glm::vec3(0.0f, 5.0f, 0.0f)),
              0.0f, 1e-5f);
  EXPECT_TRUE(sleeper.IsSleeping());
}

TEST_F(SyncTest, PushesOnABodyWaitingForItsBuildUseTheMassItIsBuiltWith) {
  physics.SetGravity({0.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    bool builtFirst;        // stepped once as it was, then changed
    bool kinematicFirst;
    float massFirst, mass;  // kilograms before and after the change
    ForceMode mode;
    glm::vec3 velocity;     // after the step: impulse (4, 0, 0) / mass, or the velocity change itself
  };
  // Each result tells the right mass from the wrong one: in MassChanged 4 / 4 = 1, where the old
  // mass would give 4, and in VelocityChangeIgnoresMass dividing by 8 would give 0.5. A kinematic
  // body has no inverse mass in Bullet, so a push given to it as it was built would be lost.
  const Case cases[] = {
      {"NewBody", false, false, 2.0f, 2.0f, ForceMode::Impulse, {2.0f, 0.0f, 0.0f}},
      {"MassChanged", true, false, 1.0f, 4.0f, ForceMode::Impulse, {1.0f, 0.0f, 0.0f}},
      {"KinematicMadeDynamic", true, true, 2.0f, 2.0f, ForceMode::Impulse, {2.0f, 0.0f, 0.0f}},
      {"VelocityChangeIgnoresMass", true, false, 1.0f, 8.0f, ForceMode::VelocityChange, {4.0f, 0.0f, 0.0f}},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The balls start at x = 3, 6, 9 and 12, far enough apart that one pushed along x does not
    // reach the next within these few steps.
    RigidBody& ball = MakeBall({x += 3.0f, 0.0f, 0.0f}, 0.5f, c.massFirst);
    ball.SetKinematic(c.kinematicFirst);
    // This step builds the body with the first mass and kind; the changes after it then wait for a
    // rebuild, and the push arrives during that wait.
    if (c.builtFirst) Step();
    ball.SetKinematic(false);
    ball.SetMass(c.mass);
    ball.AddForce({4.0f, 0.0f, 0.0f}, c.mode);
    Step();
    EXPECT_NEAR(glm::distance(ball.Velocity(), c.velocity), 0.0f, 1e-5f);
  }

  // Off the centre of a new sphere (m = 2, R = 0.5, I = 0.4 m R² = 0.2): v = J / m, ω = (r × J) / I with
  // r = (0.5, 0, 0) and J = (0, 0, 1).
  RigidBody& spun = MakeBall({x + 3.0f, 0.0f, 0.0f}, 0.5f, 2.0f);
  spun.SetAngularDrag(0.0f);
  // With x = 12 the centre is at 15 and the push at 15.5, on the surface. So v = 1 / 2 = 0.5 along
  // z, and r × J = (0, −0.5, 0), which over 0.2 gives −2.5 about y.
  spun.AddForceAtPosition({0.0f, 0.0f, 1.0f}, {x + 3.5f, 0.0f, 0.0f}, ForceMode::Impulse);
  Step();
  EXPECT_NEAR(glm::distance(spun.Velocity(), glm::vec3(0.0f, 0.0f, 0.5f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(spun.AngularVelocity(), glm::vec3(0.0f, -2.5f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(SyncTest, AColliderFollowsTheBodiesThatJoinAndLeaveAboveIt) {
  MakeFloor();
  SceneObject& post = GetScene().CreateObject("Post");
  post.SetLocalPosition({0.0f, 3.0f, 0.0f});
  SceneObject& cap = GetScene().CreateObject("Cap", &post);
  auto& box = cap.AddComponent<BoxCollider>();
  // The first step puts the box in as a static collider, so the body added next has to take over
  // one that is already in the world.
  Step();
  EXPECT_EQ(box.AttachedBody(), nullptr);

  auto& body = post.AddComponent<RigidBody>();
  EXPECT_EQ(box.AttachedBody(), &body) << "found from the hierarchy before the sync";
  // Falling 2.5 m takes about 0.71 s at 9.81 m/s², which leaves the rest of the second for
  // settling.
  Step(60);
  EXPECT_NEAR(post.Position().y, 0.5f, 0.02f) << "fell as the body's part and rests on the floor";

  post.SetPosition({0.0f, 3.0f, 0.0f});
  body.SetEnabled(false);
  EXPECT_EQ(box.AttachedBody(), nullptr);
  Step(60);
  // Compared exactly, since no simulated body moves the post any more; a fall of any size would
  // fail here.
  EXPECT_EQ(post.Position().y, 3.0f) << "static again, where its body left it";
  EXPECT_NEAR(TopAt(0.0f, 0.0f), 3.5f, kTolerance);
}

TEST_F(SyncTest, AShapeEditIsMadeInPlaceAndSeenByTheNextQuery) {
  physics.SetGravity({0.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    ColliderShape::Kind kind;
    // The lambdas capture nothing, so they convert to a plain function pointer. Each casts to the
    // class its row's kind creates, so the two must be changed together.
    void (*edit)(Collider&);
    float top;   // the shape's highest point over its object at y = 5
    float side;  // its half-width along x at y = 5
  };
  // The defaults behind these numbers are a capsule 2 m high with radius 0.5. Height 3 reaches 5 +
  // 1.5 = 6.5; laid along x, the same capsule is 0.5 high over its centre and 1 m to the side. In
  // CapsuleCentre the side ray passes 0.5 below the new centre, still on the straight part, so the
  // half-width stays 0.5.
  const Case cases[] = {
      {"SphereRadius", ColliderShape::Kind::Sphere, [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0.8f); }, 5.8f, 0.8f},
      {"BoxSize", ColliderShape::Kind::Box, [](Collider& c) { static_cast<BoxCollider&>(c).SetSize({1.5f, 2.0f, 1.0f}); }, 6.0f, 0.75f},
      {"CapsuleHeight", ColliderShape::Kind::Capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(3.0f); }, 6.5f, 0.5f},
      {"CapsuleRadius", ColliderShape::Kind::Capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(0.3f); }, 6.0f, 0.3f},
      {"CapsuleCentre", ColliderShape::Kind::Capsule, [](Collider& c) { c.SetCenter({0.0f, 0.5f, 0.0f}); }, 6.5f, 0.5f},
      // Shorter than its width: Bullet's shape changes kind, on the same objects.
      {"CapsuleIntoSphere", ColliderShape::Kind::Capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(0.6f); }, 5.5f, 0.5f},
      {"CapsuleAxis", ColliderShape::Kind::Capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(0); }, 5.5f, 1.0f},
  };
  float z = 0.0f;
  for (const Case& c : cases) {
    for (const bool withBody : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withBody ? " on a body" : " static"));
      SceneObject& object = GetScene().CreateObject(c.name);
      // Every pass gets its own z, 4 m further on, so shapes left from earlier passes stand clear
      // of both rays.
      object.SetLocalPosition({0.0f, 5.0f, z += 4.0f});
      Collider* collider = nullptr;
      // There is no default case: a kind added to the table needs one here, or the pointer stays
      // null and is dereferenced below.
      switch (c.kind) {
        case ColliderShape::Kind::Sphere: collider = &object.AddComponent<SphereCollider>(); break;
        case ColliderShape::Kind::Box: collider = &object.AddComponent<BoxCollider>(); break;
        case ColliderShape::Kind::Capsule: collider = &object.AddComponent<CapsuleCollider>(); break;
      }
      if (withBody) object.AddComponent<RigidBody>();
      // The shape must be in Bullet before the edit; otherwise the test would only cover building
      // it with the new values.
      Step();
      const std::uint32_t sequence = collider->Sequence();
      const int syncs = physics.SyncCount();
      c.edit(*collider);
      const float tolerance = c.kind == ColliderShape::Kind::Capsule ? kCapsuleTolerance : kTolerance;
      EXPECT_NEAR(TopAt(0.0f, z), c.top, tolerance);
      RaycastHit hit;
      ASSERT_TRUE(physics.Raycast({-10.0f, 5.0f, z}, {1.0f, 0.0f, 0.0f}, 20.0f, hit));
      // The ray travels towards +x and meets the near side first, hence the minus sign.
      EXPECT_NEAR(hit.point.x, -c.side, tolerance);
      EXPECT_EQ(hit.collider, collider);
      EXPECT_EQ(collider->Sequence(), sequence) << "left and joined the world again";
      // The downward ray made the sync, and the sideways one found nothing pending.
      EXPECT_EQ(physics.SyncCount(), syncs + 1);
      Step();
      // Changing the shape must not shift the object, even when the collider's centre moves.
      EXPECT_NEAR(object.Position().y, 5.0f, 1e-5f);
    }
  }
}

/// Counts contact callbacks.
class Touches : public Component, public ContactListener {
public:
  void OnContactBegin(const Contact&) override { ++begins; }
  void OnContactEnd(const Contact&) override { ++ends; }
  int begins = 0;
  int ends = 0;
};

TEST_F(SyncTest, ACrouchingCapsuleKeepsItsFeetAndItsContactOnTheFloor) {
  MakeFloor();
  // As a character stands: the object at its feet, the capsule above them.
  SceneObject& character = GetScene().CreateObject("Character");
  auto& capsule = character.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0.0f, 0.9f, 0.0f});
  auto& body = character.AddComponent<RigidBody>();
  // Keeps the capsule upright; if it tipped over, its top would no longer be its height above the
  // feet.
  body.SetConstraints(Freeze::Rotation);
  auto& touches = character.AddComponent<Touches>();
  Step(30);
  // The later checks need exactly one contact begun here, so that a break and a new touch would
  // show as a second begin and an end.
  ASSERT_EQ(touches.begins, 1);
  ASSERT_NEAR(character.Position().y, 0.0f, 0.02f);

  const std::uint32_t sequence = capsule.Sequence();
  for (int i = 1; i <= 30; ++i) {
    const float height = 1.8f - 0.03f * static_cast<float>(i);  // down to 0.9 m over half a second
    capsule.SetHeight(height);
    // Half the height keeps the lower end at the object's origin: at i = 10, height 1.5 and centre
    // 0.75. Both edits come before the step, because a height of 1.77 with the centre still at 0.9
    // would lift the feet by 0.015 m. The final 0.9 is above twice the radius, so the shape
    // remains a capsule.
    capsule.SetCenter({0.0f, 0.5f * height, 0.0f});
    Step();
  }
  Step(10);
  EXPECT_NEAR(character.Position().y, 0.0f, 0.02f);
  EXPECT_NEAR(TopAt(character.Position().x, character.Position().z), 0.9f, 0.02f);
  EXPECT_EQ(touches.begins, 1);
  EXPECT_EQ(touches.ends, 0);
  EXPECT_EQ(capsule.Sequence(), sequence);
}

TEST_F(SyncTest, APartTakenOffBeforeTheSyncLeavesTheBodyWithTheOthers) {
  SceneObject& cart = GetScene().CreateObject("Cart");
  cart.SetLocalPosition({0.0f, 3.0f, 0.0f});
  RigidBody& body = cart.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  SphereCollider* wheels[2] = {};
  for (int i = 0; i < 2; ++i) {
    SceneObject& wheel = GetScene().CreateObject(i == 0 ? "Left" : "Right", &cart);
    wheel.SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
    wheels[i] = &wheel.AddComponent<SphereCollider>();
  }
  // A ball whose only part is its shape: Bullet's body holds that part's shape itself.
  RigidBody& ball = MakeBall({5.0f, 3.0f, 0.0f});
  ball.SetUseGravity(false);
  ball.SetDetection(CollisionDetection::Continuous);
  Step();
  // The cart keeps one wheel, while the ball below loses its only shape; both removals are still
  // pending when the settings change.
  wheels[0]->SetEnabled(false);
  ball.Object().GetComponent<SphereCollider>()->SetEnabled(false);
  // Settings that read the bodies' shapes, before the sync has rebuilt them without the parts.
  body.SetDetection(CollisionDetection::Continuous);
  body.SetDrag(0.5f);
  physics.SetGravity({0.0f, -9.0f, 0.0f});
  // The expected −1 is the result for a miss, not a height: there is no floor in this scene, so
  // the ray finds nothing once the left wheel is gone. This first ray also makes the sync.
  EXPECT_EQ(TopAt(-1.0f, 0.0f), -1.0f);
  EXPECT_NEAR(TopAt(1.0f, 0.0f), 3.5f, kTolerance);
  EXPECT_EQ(TopAt(5.0f, 0.0f), -1.0f);
  Step(10);
  // Under the new gravity ten steps would drop the cart by about 0.14 m, so staying at 3 shows
  // that it still ignores gravity after the rebuild.
  EXPECT_NEAR(cart.Position().y, 3.0f, 1e-4f);
  EXPECT_EQ(wheels[1]->AttachedBody(), &body);
}

}  // namespace
}  // namespace tumble::test
