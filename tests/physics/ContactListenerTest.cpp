#include "PhysicsFixture.h"

#include "physics/Contact.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace tumble::test {
namespace {

/// Counts the callbacks it hears and keeps the first contact's view.
class Listener : public Component, public ContactListener {
public:
  void OnContactBegin(const Contact& contact) override {
    if (contactBegins++ == 0) first = contact;
    if (destroyOtherOnBegin) contact.otherObject->Destroy();
  }
  void OnContactEnd(const Contact&) override { ++contactEnds; }
  void OnTriggerBegin(Collider& trigger, Collider& other) override {
    ++triggerBegins;
    lastTrigger = &trigger;
    lastOther = &other;
  }
  void OnTriggerEnd(Collider&, Collider&) override { ++triggerEnds; }

  int contactBegins = 0;
  int contactEnds = 0;
  int triggerBegins = 0;
  int triggerEnds = 0;
  Contact first;
  Collider* lastTrigger = nullptr;
  Collider* lastOther = nullptr;
  bool destroyOtherOnBegin = false;
};

class ContactListenerTest : public PhysicsFixture {};

TEST_F(ContactListenerTest, BodyThroughATriggerBeginsAndEndsOnceOnBothSides) {
  struct Case {
    const char* name;
    bool triggerOnBody;  // the trigger moves, carried by a body, over a still static box
  };
  for (const Case& c : {Case{"StaticTrigger", false}, Case{"TriggerCarriedByBody", true}}) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld world(local);
    SceneObject& zone = local.GetScene().CreateObject("Zone");
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.SetSize(glm::vec3(2.0f));
    zoneBox.SetTrigger(true);
    auto& zoneListener = zone.AddComponent<Listener>();
    SceneObject& mover = local.GetScene().CreateObject("Mover");
    auto& moverBox = mover.AddComponent<BoxCollider>();
    moverBox.SetSize(glm::vec3(0.5f));
    auto& moverListener = mover.AddComponent<Listener>();

    SceneObject& moving = c.triggerOnBody ? zone : mover;
    moving.SetLocalPosition({-4.0f, 0.0f, 0.0f});
    RigidBody& body = moving.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({6.0f, 0.0f, 0.0f});  // crosses the 2 m zone in about 25 steps, past it by step 80
    for (int i = 0; i < 90; ++i) local.RunFrame(1.0f / 60.0f);

    ASSERT_GT(moving.Position().x, 4.0f);
    for (Listener* listener : {&zoneListener, &moverListener}) {
      EXPECT_EQ(listener->triggerBegins, 1);
      EXPECT_EQ(listener->triggerEnds, 1);
      EXPECT_EQ(listener->contactBegins, 0) << "a trigger pushes nothing";
      EXPECT_EQ(listener->lastTrigger, &zoneBox);
      EXPECT_EQ(listener->lastOther, &moverBox);
    }
    EXPECT_NEAR(body.Velocity().x, 6.0f, 1e-4f) << "the trigger slowed the body";
  }
}

TEST_F(ContactListenerTest, SolidsOfWhichNeitherIsDynamicNeverTouchButTriggersStillSeeThem) {
  // A kinematic box sent through a still box: static, kinematic, a static trigger, or (to show the case can
  // fail) a dynamic body held in place by no gravity.
  enum class Still { Static, Kinematic, Trigger, Dynamic };
  struct Case {
    const char* name;
    Still still;
    int contacts;  // contact begins heard by the still box
    int triggers;  // trigger begins
  };
  const Case cases[] = {
      {"Static", Still::Static, 0, 0},
      {"Kinematic", Still::Kinematic, 0, 0},
      {"StaticTrigger", Still::Trigger, 0, 1},
      {"Dynamic", Still::Dynamic, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld world(local);
    world.SetGravity(glm::vec3(0.0f));
    SceneObject& still = local.GetScene().CreateObject("Still");
    auto& box = still.AddComponent<BoxCollider>();
    box.SetSize(glm::vec3(1.0f));
    box.SetTrigger(c.still == Still::Trigger);
    auto& heard = still.AddComponent<Listener>();
    if (c.still == Still::Kinematic || c.still == Still::Dynamic) {
      still.AddComponent<RigidBody>().SetKinematic(c.still == Still::Kinematic);
    }
    SceneObject& mover = local.GetScene().CreateObject("Mover");
    mover.SetLocalPosition({-3.0f, 0.0f, 0.0f});
    mover.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
    auto& moverHeard = mover.AddComponent<Listener>();
    RigidBody& kinematic = mover.AddComponent<RigidBody>();
    kinematic.SetKinematic(true);
    for (int i = 1; i <= 90; ++i) {
      kinematic.MovePosition({-3.0f + 6.0f * static_cast<float>(i) / 90.0f, 0.0f, 0.0f});
      local.RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(heard.contactBegins, c.contacts);
    EXPECT_EQ(moverHeard.contactBegins, c.contacts);
    EXPECT_EQ(heard.triggerBegins, c.triggers);
    EXPECT_EQ(heard.triggerEnds, c.triggers);
  }
}

TEST_F(ContactListenerTest, SolidContactBeginsAndEndsOnceWithNormalAndRelativeVelocity) {
  BoxCollider& floor = MakeFloor();
  auto& floorListener = floor.Object().AddComponent<Listener>();
  RigidBody& ball = MakeBall({0.0f, 2.5f, 0.0f});
  auto& ballListener = ball.Object().AddComponent<Listener>();
  Step(60);
  ASSERT_EQ(ballListener.contactBegins, 1);
  ASSERT_EQ(floorListener.contactBegins, 1);
  EXPECT_EQ(ballListener.contactEnds, 0);

  const Contact& seenByBall = ballListener.first;
  EXPECT_EQ(seenByBall.other, &floor);
  EXPECT_EQ(seenByBall.otherBody, nullptr);
  EXPECT_EQ(seenByBall.otherObject, &floor.Object());
  ASSERT_GE(seenByBall.pointCount, 1);
  EXPECT_NEAR(glm::distance(seenByBall.points[0].normal, glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-3f)
      << "from the floor toward the ball";
  EXPECT_NEAR(seenByBall.points[0].position.y, 0.0f, 0.05f);
  // Falling 2 m it meets the floor at √(2 g h) ≈ 6.26 m/s: the floor moves up relative to the ball.
  const float impact = std::sqrt(2.0f * 9.81f * 2.0f);
  EXPECT_NEAR(seenByBall.relativeVelocity.y, impact, 0.3f);

  const Contact& seenByFloor = floorListener.first;
  EXPECT_EQ(seenByFloor.collider, &floor);
  EXPECT_EQ(seenByFloor.otherBody, &ball);
  EXPECT_NEAR(glm::distance(seenByFloor.points[0].normal, glm::vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(seenByFloor.relativeVelocity.y, -impact, 0.3f);
  // The 1 kg ball's landing step stops about m·v of its fall, and both sides see the same push.
  float impulseOnBall = 0.0f, impulseOnFloor = 0.0f;
  for (int i = 0; i < seenByBall.pointCount; ++i) impulseOnBall += seenByBall.points[static_cast<std::size_t>(i)].impulse;
  for (int i = 0; i < seenByFloor.pointCount; ++i) impulseOnFloor += seenByFloor.points[static_cast<std::size_t>(i)].impulse;
  EXPECT_GT(impulseOnBall, 0.5f * impact);
  EXPECT_LT(impulseOnBall, 2.0f * impact);
  EXPECT_FLOAT_EQ(impulseOnBall, impulseOnFloor);

  ball.SetVelocity({0.0f, 5.0f, 0.0f});
  Step(10);
  EXPECT_EQ(ballListener.contactEnds, 1);
  EXPECT_EQ(floorListener.contactEnds, 1);
  Step(120);  // lands again
  EXPECT_EQ(ballListener.contactBegins, 2);
  EXPECT_EQ(ballListener.contactEnds, 1);
}

TEST_F(ContactListenerTest, AListenerIsHeardFromWhenItIsAddedOnTheBodyOrOnAPartsObject) {
  // The floor has none: only the ball's side can make the pair heard.
  struct Case {
    const char* name;
    bool onPart;        // the ball's collider, and the listener, on a child of the body's object
    int framesBefore;   // resting on the floor before the listener comes
  };
  for (const Case& c : {Case{"OnTheBodyFromTheStart", false, 0}, Case{"OnTheBodyAfterItLanded", false, 60},
                        Case{"OnAPartFromTheStart", true, 0}, Case{"OnAPartAfterItLanded", true, 60}}) {
    SCOPED_TRACE(c.name);
    Engine local;
    PhysicsWorld world(local);
    MakeFloorIn(local.GetScene(), 10.0f);
    SceneObject& ball = local.GetScene().CreateObject("Ball");
    ball.SetLocalPosition({0.0f, 1.0f, 0.0f});
    SceneObject& shape = c.onPart ? local.GetScene().CreateObject("Part", &ball) : ball;
    shape.AddComponent<SphereCollider>().SetRadius(0.5f);
    ball.AddComponent<RigidBody>();
    for (int i = 0; i < c.framesBefore; ++i) local.RunFrame(1.0f / 60.0f);
    auto& listener = shape.AddComponent<Listener>();
    for (int i = 0; i < 60; ++i) local.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_EQ(listener.contactBegins, 1);
    EXPECT_EQ(listener.contactEnds, 0);
  }
}

TEST_F(ContactListenerTest, DestroyingTheOtherInsideContactBeginIsSafe) {
  MakeFloor();
  RigidBody& ball = MakeBall({0.0f, 1.0f, 0.0f});
  auto& killer = ball.Object().AddComponent<Listener>();
  killer.destroyOtherOnBegin = true;
  const Ref<SceneObject> floor(GetScene().FindObject("Floor"));
  Step(60);
  EXPECT_EQ(killer.contactBegins, 1);
  EXPECT_EQ(killer.contactEnds, 0) << "no callback once the other side is gone";
  EXPECT_FALSE(floor) << "destroyed at the end of its frame";
  EXPECT_LT(ball.Object().Position().y, -1.0f) << "the ball falls once the floor is gone";
}

}  // namespace
}  // namespace tumble::test

namespace tumble::test {
namespace {

/// Hears every step of its contacts and keeps the largest impulse of any step.
class Presser : public Component, public ContactListener {
public:
  bool WantsContactStay() const override { return true; }
  void OnContactBegin(const Contact& contact) override { Note(contact, begins); }
  void OnContactStay(const Contact& contact) override { Note(contact, stays); }

  int begins = 0;
  int stays = 0;
  float largestImpulse = 0.0f;

private:
  void Note(const Contact& contact, int& counter) {
    ++counter;
    float impulse = 0.0f;
    for (int i = 0; i < contact.pointCount; ++i) impulse += contact.points[static_cast<std::size_t>(i)].impulse;
    largestImpulse = std::max(largestImpulse, impulse);
  }
};

TEST_F(PhysicsFixture, AskingListenersHearEveryStepOfAContact) {
  MakeFloor();
  RigidBody& box = GetScene().CreateObject("Box").AddComponent<RigidBody>();
  box.Object().SetLocalPosition({0.0f, 0.5f, 0.0f});
  box.Object().AddComponent<BoxCollider>();
  box.SetMass(2.0f);
  auto& presser = box.Object().AddComponent<Presser>();
  Step(30);
  EXPECT_EQ(presser.begins, 1);
  EXPECT_GE(presser.stays, 25);
  // Resting, each step's impulse carries the weight for one step: m g dt.
  presser.largestImpulse = 0.0f;
  Step(1);
  EXPECT_NEAR(presser.largestImpulse, 2.0f * 9.81f * kStep, 0.05f);
  // A hard downward shove while already touching shows in the stay of that step.
  box.AddForce({0.0f, -30.0f, 0.0f}, ForceMode::Impulse);
  Step(1);
  EXPECT_GT(presser.largestImpulse, 25.0f);
}

TEST_F(PhysicsFixture, AFastSweptBodyReportsItsImpactImpulse) {
  // Continuous detection stops the ball through a speculative contact, the first step of which takes most of
  // its momentum m·v: that step must be heard, not only the gentle contact that follows.
  SceneObject& wall = GetScene().CreateObject("Wall");
  wall.SetLocalPosition({0.0f, 1.0f, 0.0f});
  wall.AddComponent<BoxCollider>().SetSize({0.05f, 2.0f, 2.0f});
  auto& presser = wall.AddComponent<Presser>();
  RigidBody& ball = MakeBall({-3.0f, 1.0f, 0.0f}, 0.1f, 10.0f);
  ball.SetUseGravity(false);
  ball.SetDetection(CollisionDetection::Continuous);
  ball.SetVelocity({40.0f, 0.0f, 0.0f});
  Step(10);
  EXPECT_LT(ball.Object().Position().x, 0.0f);  // stopped at the wall
  EXPECT_EQ(presser.begins, 1);
  EXPECT_GT(presser.largestImpulse, 0.5f * 10.0f * 40.0f);
}

/// Keeps the points of the first contact that begins.
struct FirstTouch : Component, ContactListener {
  int begins = 0;
  std::vector<glm::vec3> points;
  void OnContactBegin(const Contact& contact) override {
    if (begins++ > 0) return;
    for (int i = 0; i < contact.pointCount; ++i) points.push_back(contact.points[static_cast<std::size_t>(i)].position);
  }
};

TEST_F(PhysicsFixture, AFastSweptBodysContactPointIsOnTheSurfaceItHits) {
  // The sweep's contact begins a step before the bodies meet; its point is still where they meet.
  SceneObject& wall = GetScene().CreateObject("Wall");
  wall.SetLocalPosition({0.25f, 1.0f, 0.0f});
  wall.AddComponent<BoxCollider>().SetSize({0.5f, 2.0f, 2.0f});  // its face at x = 0
  auto& touch = wall.AddComponent<FirstTouch>();
  RigidBody& ball = MakeBall({-3.0f, 1.2f, 0.3f}, 0.3f, 1.0f);
  ball.SetUseGravity(false);
  ball.SetDetection(CollisionDetection::Continuous);
  ball.SetVelocity({25.0f, 0.0f, 0.0f});
  Step(20);
  ASSERT_EQ(touch.begins, 1);
  ASSERT_FALSE(touch.points.empty());
  EXPECT_NEAR(touch.points[0].x, 0.0f, 0.02f);
  EXPECT_NEAR(touch.points[0].y, 1.2f, 0.02f);
  EXPECT_NEAR(touch.points[0].z, 0.3f, 0.02f);
}

}  // namespace
}  // namespace tumble::test
