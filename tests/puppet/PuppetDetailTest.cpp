#include "PuppetRig.h"

#include "puppet/PuppetDetail.h"

#include "engine/Subscription.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace tumble::test {
namespace {

constexpr float kStep = 1.0f / 60.0f;
const PuppetDetailSettings kDefaults{};
// Steps a standing puppet takes to go kinematic, and for its lag behind the bones to fade.
const int kCalmSteps = static_cast<int>(std::ceil(kDefaults.calmTime / kStep)) + 1;
const int kBlendSteps = static_cast<int>(std::ceil(kDefaults.blendTime / kStep)) + 1;

bool AnyKinematic(const Puppet& puppet) {
  for (const Muscle* muscle : puppet.Muscles()) {
    if (muscle->Body().IsKinematic()) return true;
  }
  return false;
}

/// Metres from the farthest muscle to its bone's pose.
float WorstError(const Puppet& puppet) {
  float worst = 0.0f;
  for (const Muscle* muscle : puppet.Muscles()) {
    worst = std::fmax(worst, glm::distance(muscle->Object().Position(), muscle->TargetPosition()));
  }
  return worst;
}

/// An engine of its own with a floor, the puppets' settings (made first, as the game does) and the test
/// humanoid with a behaviour: for runs side by side with the level of detail on and off.
class LodWorld {
public:
  explicit LodWorld(bool levelOfDetail, bool engineWide = true) : detail(engine) {
    detail.SetEnabled(engineWide);
    SceneObject& floor = engine.GetScene().CreateObject("Floor");
    floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
    rig = BuildTestPuppet(engine.GetScene());
    rig.puppet->SetLevelOfDetail(levelOfDetail);
    behaviour = &rig.puppet->Object().AddComponent<PuppetBehaviour>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ++step;
      engine.RunFrame(kStep);
    }
  }
  Puppet& GetPuppet() const { return *rig.puppet; }
  Muscle& M(std::string_view name) const { return *rig.puppet->FindMuscle(name); }
  SceneObject& Bone(std::string_view name) const { return *M(name).Target(); }
  Scene& GetScene() { return engine.GetScene(); }

  /// A ball of `mass` kg and radius 0.15 m at `position`, thrown at `velocity`.
  RigidBody& Ball(const glm::vec3& position, const glm::vec3& velocity, bool swept, float mass = 10.0f) {
    SceneObject& object = engine.GetScene().CreateObject("Ball");
    object.SetLocalPosition(position);
    object.AddComponent<SphereCollider>().SetRadius(0.15f);
    RigidBody& body = object.AddComponent<RigidBody>();
    body.SetMass(mass);
    if (swept) body.SetDetection(CollisionDetection::Continuous);
    body.SetVelocity(velocity);
    return body;
  }

  Engine engine;
  PhysicsWorld physics{engine};
  PuppetDetail detail;
  TestPuppet rig;
  PuppetBehaviour* behaviour = nullptr;
  int step = 0;  // steps run so far
};

/// The first step in which a muscle of `puppet` touched a body that `other` says is the one.
class ContactWatch {
public:
  ContactWatch(Puppet& puppet, const LodWorld& world, std::function<bool(const RigidBody&)> other)
      : steps(world), isOther(std::move(other)) {
    subscription.Set<&ContactWatch::OnContact>(puppet, &Puppet::MuscleContact, *this);
  }
  int FirstStep() const { return first; }

private:
  void OnContact(Muscle& /*muscle*/, const Contact& contact) {
    if (first < 0 && contact.otherBody != nullptr && isOther(*contact.otherBody)) first = steps.step;
  }

  const LodWorld& steps;
  std::function<bool(const RigidBody&)> isOther;
  Subscription<Puppet, Muscle&, const Contact&> subscription;
  int first = -1;
};

TEST(PuppetDetailTest, ALoneStandingPuppetGoesKinematicOnItsBonesWhileItsModeStaysActive) {
  struct Case {
    const char* name;
    bool levelOfDetail;
    bool engineWide;
    glm::vec3 walk;  // m/s the model moves at
    bool simplified;
  };
  const Case cases[] = {
      {"Standing", true, true, glm::vec3(0.0f), true},
      {"Walking", true, true, {0.0f, 0.0f, 1.5f}, true},
      {"OffForThePuppet", false, true, glm::vec3(0.0f), false},
      {"OffForTheEngine", true, false, glm::vec3(0.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LodWorld world(c.levelOfDetail, c.engineWide);
    Puppet& puppet = world.GetPuppet();
    int simplifiedAt = -1;
    for (int frame = 0; frame < kCalmSteps + kBlendSteps + 60; ++frame) {
      world.rig.model->SetPosition(world.rig.model->Position() + c.walk * kStep);
      world.Step();
      ASSERT_TRUE(MusclesSane(puppet));
      if (simplifiedAt < 0 && puppet.IsSimplified()) simplifiedAt = world.step;
    }
    EXPECT_EQ(puppet.Mode(), PuppetMode::Active);
    EXPECT_EQ(puppet.IsSimplified(), c.simplified);
    EXPECT_EQ(AnyKinematic(puppet), c.simplified);
    if (!c.simplified) {
      EXPECT_EQ(simplifiedAt, -1);
      continue;
    }
    EXPECT_GE(simplifiedAt, kCalmSteps - 2) << "not before it has stood calm";
    EXPECT_LE(simplifiedAt, kCalmSteps);
    // The muscles sit where their bones are, up to the bones' own motion of one step (they are read before it).
    EXPECT_LT(WorstError(puppet), glm::length(c.walk) * kStep + 1e-4f);
  }
}

TEST(PuppetDetailTest, GoingKinematicFadesTheLagInsteadOfSnapping) {
  LodWorld world(true);
  Puppet& puppet = world.GetPuppet();
  // Arms held forward, so the active ragdoll lags its bones by more than a hair before the switch.
  world.Bone("UpperArmL").SetLocalRotation(Euler(-70.0f, 0.0f, 0.0f));
  world.Bone("UpperArmR").SetLocalRotation(Euler(-70.0f, 0.0f, 0.0f));
  std::vector<glm::vec3> last;
  float lagBefore = 0.0f;
  float worstStep = 0.0f;
  for (int frame = 0; frame < kCalmSteps + kBlendSteps + 10; ++frame) {
    const bool wasSimplified = puppet.IsSimplified();
    if (!wasSimplified) lagBefore = WorstError(puppet);
    world.Step();
    if (wasSimplified || puppet.IsSimplified()) {
      for (std::size_t i = 0; i < last.size(); ++i) {
        worstStep = std::fmax(worstStep, glm::distance(puppet.Muscles()[i]->Object().Position(), last[i]));
      }
    }
    last.clear();
    for (const Muscle* muscle : puppet.Muscles()) last.push_back(muscle->Object().Position());
  }
  ASSERT_TRUE(puppet.IsSimplified());
  EXPECT_GT(lagBefore, 1e-3f) << "nothing to fade: the case shows nothing";
  EXPECT_LT(worstStep, 0.5f * lagBefore) << "the lag of " << lagBefore << " m came off at once";
  EXPECT_LT(WorstError(puppet), 1e-4f) << "faded out";
}

/// How a fall went, for comparing runs with the level of detail with runs without.
struct Fall {
  int hitStep = -1;     // the first step it lay Unpinned
  int getUpStep = -1;
  int standStep = -1;   // back in Puppet
  bool faceUp = false;
  glm::vec3 pelvisLater{0.0f};  // where the pelvis is half a second after the hit
  glm::vec3 pelvisAtRest{0.0f}; // and when the get-up starts
  bool simplifiedBefore = false;  // the puppet was kinematic when the hit was launched
  int activeFrom = -1;  // the first step after which it was no longer kinematic
  int contactStep = -1; // the first step a muscle touched the ball
};

struct HitCase {
  const char* name;
  /// Launches the hit, moved by `nudge` (metres, a few millimetres); returns the ball, or nullptr for none.
  std::function<RigidBody*(LodWorld&, const glm::vec3& nudge)> launch;
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

/// A 10 kg ball thrown from `distance` m at the chest along `direction`.
std::function<RigidBody*(LodWorld&, const glm::vec3&)> Throw(glm::vec3 direction, float speed, float distance,
                                                            bool swept) {
  return [=](LodWorld& world, const glm::vec3& nudge) {
    const glm::vec3 chest = world.M("Chest").Object().Position();
    return &world.Ball(chest - direction * distance + nudge, direction * speed, swept);
  };
}

Fall Knock(bool levelOfDetail, const HitCase& c, const glm::vec3& nudge) {
  LodWorld world(levelOfDetail);
  world.Step(kCalmSteps + kBlendSteps + 10);
  Fall fall;
  fall.simplifiedBefore = world.GetPuppet().IsSimplified();
  RigidBody* ball = c.launch(world, nudge);
  std::optional<ContactWatch> watch;
  if (ball != nullptr) watch.emplace(world.GetPuppet(), world, [ball](const RigidBody& body) { return &body == ball; });
  using State = PuppetBehaviour::State;
  for (int frame = 0; frame < 360 && fall.standStep < 0; ++frame) {
    world.Step();
    EXPECT_TRUE(MusclesSane(world.GetPuppet()));
    if (fall.activeFrom < 0 && !world.GetPuppet().IsSimplified()) fall.activeFrom = world.step;
    const State now = world.behaviour->GetState();
    if (fall.hitStep < 0 && now == State::Unpinned) fall.hitStep = world.step;
    if (fall.hitStep >= 0 && world.step == fall.hitStep + 30) fall.pelvisLater = world.M("Pelvis").Object().Position();
    if (fall.getUpStep < 0 && now == State::GetUp) {
      fall.getUpStep = world.step;
      fall.faceUp = world.behaviour->FaceUp();
      fall.pelvisAtRest = world.M("Pelvis").Object().Position();
    }
    if (fall.getUpStep >= 0 && now == State::Puppet) fall.standStep = world.step;
  }
  if (watch) fall.contactStep = watch->FirstStep();
  return fall;
}

/// What a set of falls has on average.
struct Spread {
  glm::vec3 later{0.0f};
  glm::vec3 rest{0.0f};
  float getUp = 0.0f;  // seconds from the hit
  float stand = 0.0f;
  int faceUp = 0;
};

class PuppetDetailHitTest : public ::testing::TestWithParam<HitCase> {};

// A fall is chaotic: moving the ball by a few millimetres moves where the ragdoll lands by up to tens of
// centimetres. So the same hit is thrown from a ring of nudged starts with and without the level of detail,
// and the falls must agree one by one where they are steady (the hit, the first half second) and on average
// where they are not (the resting place, the get-up).
TEST_P(PuppetDetailHitTest, AKinematicPuppetIsActiveBeforeTheHitAndFallsAsWithoutTheLevelOfDetail) {
  constexpr float kNudge = 0.004f;
  const glm::vec3 nudges[] = {{0.0f, 0.0f, 0.0f},     {kNudge, 0.0f, 0.0f},  {-kNudge, 0.0f, 0.0f},
                              {0.0f, kNudge, 0.0f},   {0.0f, -kNudge, 0.0f}, {0.0f, 0.0f, kNudge},
                              {0.0f, 0.0f, -kNudge},  {kNudge, kNudge, 0.0f}};
  Spread off, on;
  const auto add = [](Spread& to, const Fall& fall) {
    to.later += fall.pelvisLater;
    to.rest += fall.pelvisAtRest;
    to.getUp += static_cast<float>(fall.getUpStep - fall.hitStep) * kStep;
    to.stand += static_cast<float>(fall.standStep - fall.hitStep) * kStep;
    to.faceUp += fall.faceUp ? 1 : 0;
  };
  for (const glm::vec3& nudge : nudges) {
    SCOPED_TRACE(testing::Message() << "nudge " << nudge.x << ", " << nudge.y << ", " << nudge.z);
    const Fall without = Knock(false, GetParam(), nudge);
    const Fall with = Knock(true, GetParam(), nudge);
    ASSERT_GE(without.hitStep, 0) << "the hit must knock the puppet over for the case to show anything";
    ASSERT_GE(without.standStep, 0);
    EXPECT_FALSE(without.simplifiedBefore);
    EXPECT_TRUE(with.simplifiedBefore) << "the hit should find the puppet kinematic";
    ASSERT_GE(with.hitStep, 0) << "never knocked over";
    ASSERT_GE(with.standStep, 0) << "never up again";
    ASSERT_GE(with.activeFrom, 0);
    if (with.contactStep >= 0) {
      EXPECT_LT(with.activeFrom, with.contactStep) << "the ball met kinematic muscles";
    } else {
      EXPECT_LE(with.activeFrom, with.hitStep) << "pushed while kinematic";
    }
    EXPECT_LE(std::abs(with.hitStep - without.hitStep), 1);
    EXPECT_LT(glm::distance(with.pelvisLater, without.pelvisLater), 0.2f) << "thrown elsewhere";
    add(off, without);
    add(on, with);
  }
  const float count = static_cast<float>(std::size(nudges));
  EXPECT_LT(glm::distance(on.later, off.later) / count, 0.05f);
  EXPECT_LT(glm::distance(on.rest, off.rest) / count, 0.15f);
  EXPECT_LT(std::abs(on.getUp - off.getUp) / count, 0.15f);
  EXPECT_LT(std::abs(on.stand - off.stand) / count, 0.15f);
  // Which way up it lands is a toss for some hits (a side hit) with or without: where it is not, it must agree.
  if (off.faceUp == 0 || off.faceUp == static_cast<int>(count)) {
    EXPECT_EQ(on.faceUp, off.faceUp);
  }
  std::printf("[ %s ] on average %.3f m apart after 0.5 s, %.3f m at rest, get-up %.2f / %.2f s after the hit, face "
              "up %d / %d of %d\n",
              GetParam().name, glm::distance(on.later, off.later) / count, glm::distance(on.rest, off.rest) / count,
              on.getUp / count, off.getUp / count, on.faceUp, off.faceUp, static_cast<int>(count));
}

INSTANTIATE_TEST_SUITE_P(
    Hits, PuppetDetailHitTest,
    ::testing::Values(HitCase{"BallIntoChest", Throw({0.0f, 0.0f, -1.0f}, 10.0f, 2.0f, false)},
                      HitCase{"BallFromSide", Throw({1.0f, 0.0f, 0.0f}, 10.0f, 2.0f, false)},
                      HitCase{"FastSweptBallIntoChest", Throw({0.0f, 0.0f, -1.0f}, 30.0f, 4.0f, true)},
                      HitCase{"VeryFastSweptBallIntoBack", Throw({0.0f, 0.0f, 1.0f}, 60.0f, 6.0f, true)},
                      // The bull's meal: an unpin, then a blast on the root muscle from in front.
                      HitCase{"UnpinThenBlast",
                              [](LodWorld& world, const glm::vec3& nudge) -> RigidBody* {
                                world.behaviour->Unpin();
                                const glm::vec3 from = world.M("Pelvis").Object().Position() + glm::vec3(0.0f, 0.0f, 1.0f);
                                world.M("Pelvis").Body().AddExplosionForce(70000.0f, from + nudge, 50.0f, 5.0f);
                                return nullptr;
                              }},
                      // Pushes first, then the unpin: the pushes must not be lost on kinematic muscles.
                      HitCase{"BlastThenUnpin",
                              [](LodWorld& world, const glm::vec3& nudge) -> RigidBody* {
                                const glm::vec3 at = world.M("Chest").Object().Position() + glm::vec3(0.0f, -0.2f, 0.5f);
                                for (const Muscle* m : world.GetPuppet().Muscles()) {
                                  m->Body().AddExplosionForce(40.0f, at + nudge, 3.0f, 0.0f, ForceMode::Impulse);
                                }
                                world.behaviour->Unpin();
                                return nullptr;
                              }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PuppetDetailTest, TwoPuppetsWalkingIntoEachOtherAreBothActiveBeforeTheyTouch) {
  struct Case {
    const char* name;
    float speedA;  // m/s toward the other, along +z
    float speedB;  // m/s toward the other, along −z
  };
  const Case cases[] = {{"BothWalking", 1.5f, 1.5f}, {"ADashIntoAStandingOne", 8.0f, 0.0f}, {"HeadOnRunning", 5.0f, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LodWorld world(true);
    TestPuppet b = BuildTestPuppet(world.GetScene(), {0.0f, 0.0f, 4.0f}, "Other");
    ASSERT_NE(b.puppet, nullptr);
    Puppet& a = world.GetPuppet();
    world.Step(kCalmSteps + kBlendSteps);
    ASSERT_TRUE(a.IsSimplified());
    ASSERT_TRUE(b.puppet->IsSimplified());
    const SceneObject* bHolder = &b.puppet->Object();
    ContactWatch watch(a, world, [bHolder](const RigidBody& body) { return body.Object().Parent() == bHolder; });
    int aActive = -1;
    int bActive = -1;
    for (int frame = 0; frame < 240 && watch.FirstStep() < 0; ++frame) {
      world.rig.model->SetPosition(world.rig.model->Position() + glm::vec3(0.0f, 0.0f, c.speedA * kStep));
      b.model->SetPosition(b.model->Position() - glm::vec3(0.0f, 0.0f, c.speedB * kStep));
      world.Step();
      if (aActive < 0 && !a.IsSimplified()) aActive = world.step;
      if (bActive < 0 && !b.puppet->IsSimplified()) bActive = world.step;
    }
    ASSERT_GE(watch.FirstStep(), 0) << "they never met";
    ASSERT_GE(aActive, 0);
    ASSERT_GE(bActive, 0);
    EXPECT_LT(aActive, watch.FirstStep());
    EXPECT_LT(bActive, watch.FirstStep());
  }
}

TEST(PuppetDetailTest, WhateverDropsItsFullStandingMakesItActiveAtOnce) {
  struct Case {
    const char* name;
    std::function<void(LodWorld&)> act;
  };
  const Case cases[] = {
      {"Unpin", [](LodWorld& w) { w.behaviour->Unpin(); }},
      {"GetUp", [](LodWorld& w) { w.behaviour->SetState(PuppetBehaviour::State::GetUp); }},
      {"APushOnTheRoot", [](LodWorld& w) { w.M("Pelvis").Body().AddForce({0.0f, 0.0f, 30.0f}, ForceMode::Impulse); }},
      {"APushOnAHand", [](LodWorld& w) { w.M("LowerArmL").Body().AddTorque({0.0f, 0.0f, 1.0f}, ForceMode::Impulse); }},
      {"TheCharactersOwnMove", [](LodWorld& w) { w.GetPuppet().KeepSimulated(0.2f); }},
      {"LowerPinWeight", [](LodWorld& w) { w.GetPuppet().SetPinWeight(0.5f); }},
      {"LowerMuscleWeight", [](LodWorld& w) { w.GetPuppet().SetMuscleWeight(0.5f); }},
      {"Dead", [](LodWorld& w) { w.GetPuppet().SetState(PuppetState::Dead); }},
      {"Teleport", [](LodWorld& w) { w.GetPuppet().Teleport({3.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true); }},
      {"LevelOfDetailOff", [](LodWorld& w) { w.GetPuppet().SetLevelOfDetail(false); }},
      {"ThePuppetDisabled", [](LodWorld& w) { w.GetPuppet().SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LodWorld world(true);
    world.Step(kCalmSteps + kBlendSteps);
    ASSERT_TRUE(world.GetPuppet().IsSimplified());
    c.act(world);
    EXPECT_FALSE(world.GetPuppet().IsSimplified());
    EXPECT_FALSE(AnyKinematic(world.GetPuppet()));
    world.Step();
    EXPECT_FALSE(world.GetPuppet().IsSimplified());
    EXPECT_TRUE(MusclesSane(world.GetPuppet()));
  }
}

TEST(PuppetDetailTest, WakingHandsTheBonesMotionToTheRagdoll) {
  // Walking at 1.5 m/s, kinematic; its own move wakes it: every muscle carries on at the walk, the step after
  // moves it as far as a step of the walk, and it walks on as a puppet that was never kinematic does.
  const glm::vec3 walk(0.0f, 0.0f, 1.5f);
  LodWorld world(true);
  LodWorld twin(false);
  const auto advance = [&world, &twin, &walk] {
    for (LodWorld* w : {&world, &twin}) {
      w->rig.model->SetPosition(w->rig.model->Position() + walk * kStep);
      w->Step();
    }
  };
  for (int frame = 0; frame < kCalmSteps + kBlendSteps; ++frame) advance();
  Puppet& puppet = world.GetPuppet();
  ASSERT_TRUE(puppet.IsSimplified());
  puppet.KeepSimulated(1.0f);
  std::vector<glm::vec3> before;
  for (const Muscle* muscle : puppet.Muscles()) {
    SCOPED_TRACE(muscle->Object().Name());
    EXPECT_LT(glm::distance(muscle->Body().Velocity(), walk), 0.02f * glm::length(walk));
    EXPECT_LT(glm::length(muscle->Body().AngularVelocity()), 0.05f);
    before.push_back(muscle->Object().Position());
  }
  advance();
  for (std::size_t i = 0; i < before.size(); ++i) {
    const Muscle& muscle = *puppet.Muscles()[i];
    SCOPED_TRACE(muscle.Object().Name());
    EXPECT_LT(glm::distance(muscle.Object().Position() - before[i], walk * kStep), 2e-3f);
  }
  for (int frame = 0; frame < 30; ++frame) advance();
  EXPECT_FALSE(puppet.IsSimplified()) << "kept simulated for a second";
  EXPECT_NEAR(WorstError(puppet), WorstError(twin.GetPuppet()), 5e-3f) << "it lags its bones as the twin does";
  EXPECT_NEAR(glm::distance(world.M("Pelvis").Object().Position(), twin.M("Pelvis").Object().Position()), 0.0f, 5e-3f);
}

TEST(PuppetDetailTest, ItGoesKinematicAgainOnlyOnceItStandsWithNothingNear) {
  struct Case {
    const char* name;
    std::function<void(LodWorld&, SceneObject*&)> place;  // puts a neighbour beside the puppet
    bool keepsItActive;
  };
  const Case cases[] = {
      {"ABallResting",
       [](LodWorld& w, SceneObject*& made) {
         made = &w.Ball(w.M("LowerLegL").Object().Position() + glm::vec3(-0.3f, -0.1f, 0.0f), glm::vec3(0.0f), false).Object();
       },
       true},
      {"AWall",
       [](LodWorld& w, SceneObject*& made) {
         made = &w.GetScene().CreateObject("Wall");
         made->SetLocalPosition({-0.6f, 0.4f, 0.0f});
         made->AddComponent<BoxCollider>().SetSize({0.4f, 0.8f, 3.0f});
       },
       true},
      {"ALowKerbUnderfoot",
       [](LodWorld& w, SceneObject*& made) {
         made = &w.GetScene().CreateObject("Kerb");
         made->SetLocalPosition({-0.4f, 0.05f, 0.0f});
         made->AddComponent<BoxCollider>().SetSize({0.4f, 0.1f, 3.0f});
       },
       false},
      {"ABodyThatIgnoresTheMuscles",
       [](LodWorld& w, SceneObject*& made) {
         RigidBody& capsule = w.Ball({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f), false);
         capsule.SetUseGravity(false);
         for (const Muscle* m : w.GetPuppet().Muscles()) capsule.IgnoreCollisionWith(m->Body());
         made = &capsule.Object();
       },
       false},
      {"ABodyOnALayerTheMusclesDoNotMeet",
       [](LodWorld& w, SceneObject*& made) {
         w.physics.SetLayerCollision(0, 5, false);
         RigidBody& ghost = w.Ball(w.M("Chest").Object().Position() + glm::vec3(0.0f, 0.0f, 0.3f), glm::vec3(0.0f), false);
         ghost.SetUseGravity(false);
         ghost.Object().SetLayer(5);
         made = &ghost.Object();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LodWorld world(true);
    SceneObject* neighbour = nullptr;
    c.place(world, neighbour);
    world.Step(kCalmSteps + kBlendSteps + 60);
    EXPECT_EQ(world.GetPuppet().IsSimplified(), !c.keepsItActive);
    if (!c.keepsItActive) continue;
    neighbour->Destroy();
    int simplifiedAfter = -1;
    for (int frame = 1; frame <= kCalmSteps + 2 && simplifiedAfter < 0; ++frame) {
      world.Step();
      if (world.GetPuppet().IsSimplified()) simplifiedAfter = frame;
    }
    EXPECT_GE(simplifiedAfter, kCalmSteps - 2) << "once gone, it waits its calm time";
  }
}

TEST(PuppetDetailTest, AfterAFallItWaitsUntilItStandsAndIsCalm) {
  LodWorld world(true);
  world.Step(kCalmSteps + kBlendSteps);
  ASSERT_TRUE(world.GetPuppet().IsSimplified());
  world.behaviour->Unpin();
  using State = PuppetBehaviour::State;
  int standing = -1;
  int simplified = -1;
  for (int frame = 0; frame < 360 && simplified < 0; ++frame) {
    world.Step();
    const bool up = world.behaviour->GetState() == State::Puppet;
    if (!up) {
      EXPECT_FALSE(world.GetPuppet().IsSimplified()) << "kinematic while down, frame " << frame;
      standing = -1;
    } else if (standing < 0) {
      standing = world.step;
    }
    if (world.GetPuppet().IsSimplified()) simplified = world.step;
  }
  ASSERT_GE(standing, 0) << "never got up";
  ASSERT_GE(simplified, 0) << "never kinematic again";
  EXPECT_GE(simplified - standing, kCalmSteps - 2);
}

TEST(PuppetDetailTest, SettingsThatCannotWorkAreRefusedAndTheOldOnesKept) {
  Engine engine;
  PuppetDetail detail(engine);
  EXPECT_EQ(PuppetDetail::Of(engine), &detail);
  PuppetDetailSettings shorter;
  shorter.calmTime = 1.0f;
  detail.SetSettings(shorter);
  ASSERT_EQ(detail.Settings().calmTime, 1.0f);
  struct Case {
    const char* name;
    void (*spoil)(PuppetDetailSettings&);
  };
  const Case cases[] = {
      {"NoHorizon", [](PuppetDetailSettings& s) { s.horizon = 0.0f; }},
      {"NegativeMargin", [](PuppetDetailSettings& s) { s.margin = -0.1f; }},
      {"NaNReach", [](PuppetDetailSettings& s) { s.reach = std::nanf(""); }},
      {"InfiniteCalm", [](PuppetDetailSettings& s) { s.calmTime = std::numeric_limits<float>::infinity(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    PuppetDetailSettings bad;
    c.spoil(bad);
    detail.SetSettings(bad);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(detail.Settings().calmTime, 1.0f) << "the settings before are kept";
  }
}

}  // namespace
}  // namespace tumble::test
