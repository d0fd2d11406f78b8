/*
 * Runs the complete humanoid, with animation, physics, puppet and behaviour, on a flat floor. The
 * fixture spawns a rig from the template, lets it settle and offers measures of its state: how far
 * the root muscle is from its animated target, how far the chest tilts, and whether the body
 * stands. The tests check the layout of the rig, long standing at several sizes, walking, being
 * knocked down and getting up, and teleporting. Most of them take the worst value over many
 * frames, so a brief failure is not hidden by a good end state.
 */
#include "content/characters/HumanoidController.h"
#include "content/characters/HumanoidRig.h"
#include "content/characters/HumanoidSkeleton.h"
#include "content/characters/HumanoidTemplate.h"

#include "content/Content.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"
#include "animation/AnimationClip.h"
#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "engine/Engine.h"
#include "puppet/MusclesSane.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <ostream>

namespace tumble::test {
namespace {

using BehaviourState = PuppetBehaviourState;

/// Holds one move request, as a player holding the stick still would.
class HeldMove : public UserControlThirdPerson {
public:
  glm::vec3 move{0.0f};

protected:
  // The request is written again on each tick, so a change of the member reaches the character
  // with the next one.
  void OnFrameTick() override { state.move = move; }
};

class HumanoidPuppetTest : public ::testing::Test {
protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    SceneObject& floor = GetScene().CreateObject("Floor");
    // The box is 1 m thick and centred half a metre down, which puts its top at y = 0, where the
    // rigs stand.
    floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
  }

  Scene& GetScene() { return engine.GetScene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kStep);
  }

  /// Instantiates a humanoid of `look` at `position`, facing +z, and lets it settle for half a second.
  void Spawn(const HumanoidLook& look = {}, const glm::vec3& position = glm::vec3(0.0f)) {
    // Remembered for Upright, which compares with heights of the same scale.
    scale = look.scale;
    rig = &GetScene().Instantiate(MakeHumanoidTemplate(look), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    parts = rig->GetComponent<HumanoidRig>();
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->GetPuppet(), nullptr);
    ASSERT_EQ(parts->GetPuppet()->Muscles().size(), 11u);
    Step(30);
  }

  Puppet& GetPuppet() const { return *parts->GetPuppet(); }
  // The result is dereferenced at once, so the name has to be that of an existing muscle.
  Muscle& M(std::string_view name) const { return *GetPuppet().FindMuscle(name); }
  // Distance in metres between the simulated root muscle and the place the animation wants it, so
  // it shows how well the physics follows the pose.
  float RootError() const {
    const Muscle& root = *GetPuppet().Muscles().front();
    return glm::distance(root.Object().Position(), root.TargetPosition());
  }
  float Tilt() const { return Angle(M("Spine").Object().Up(), glm::vec3(0.0f, 1.0f, 0.0f)); }
  /// Pelvis and head near their standing heights and the chest within 15° of upright.
  bool Upright() const {
    // The standing heights are scaled like the rig, so the 90 % bounds mean the same for a small
    // humanoid as for a large one.
    const HumanoidProportions p = HumanoidProportions{}.Scaled(scale);
    return M("Pelvis").Object().Position().y > 0.9f * p.PelvisHeight() &&
           M("Head").Object().Position().y > 0.9f * (p.NeckHeight() + p.headRadius) && Tilt() < 15.0f;
  }
  bool Sane() const { return MusclesSane(GetPuppet()); }

  // The engine is declared before the systems that take it by reference. It is therefore built
  // first and destroyed last.
  Engine engine{EngineOptions{.seed = 7}};
  AnimationSystem animation{engine};
  PhysicsWorld physics{engine};
  SceneObject* rig = nullptr;
  HumanoidRig* parts = nullptr;
  float scale = 1.0f;
};

TEST_F(HumanoidPuppetTest, TheRigIsLaidOutForTheGameAndShowsAndHidesAsOne) {
  // The content has to be registered first, so that the template can be loaded by its path as the
  // game does it.
  RegisterContent(engine);
  const Template* humanoid = engine.GetResources().Load(kHumanoidTemplatePath);
  ASSERT_NE(humanoid, nullptr);
  Step();
  const int before = physics.BodyCount();  // the floor
  rig = &GetScene().Instantiate(*humanoid, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The rig hands out every part; the layout behind it stays the one the game's design gives: the behaviour
  // on child 0's child 0, the puppet on child 1 with the root muscle first, the character on child 2.
  const CharacterRig* rigParts = rig->GetComponent<CharacterRig>();
  ASSERT_NE(rigParts, nullptr);
  ASSERT_NE(rigParts->Behaviour(), nullptr);
  const Puppet* puppet = rigParts->GetPuppet();
  ASSERT_NE(puppet, nullptr);
  ASSERT_NE(rigParts->Character(), nullptr);
  ASSERT_NE(rigParts->ModelAnimator(), nullptr);
  EXPECT_EQ(rigParts->Behaviour()->Target(), puppet);
  ASSERT_EQ(rig->ChildCount(), 3u);
  SceneObject& character = rigParts->Character()->Object();
  const SceneObject* behaviourHolder = rigParts->Behaviour()->Object().Parent();
  // Compared in order, because the place of each child is part of the layout. The behaviour sits
  // one level deeper, so its parent is what appears in the list.
  EXPECT_THAT(rig->Children(), testing::ElementsAre(behaviourHolder, &puppet->Object(), &character));
  ASSERT_EQ(puppet->Muscles().size(), 11u);
  EXPECT_EQ(rigParts->RootMuscle(), puppet->Muscles().front());
  EXPECT_EQ(puppet->Object().Children().front(), &rigParts->RootMuscle()->Object());
  EXPECT_EQ(rigParts->RootBody(), &puppet->Muscles().front()->Body());
  EXPECT_NE(character.GetComponent<RigidBody>(), nullptr);
  EXPECT_NE(character.GetComponent<CapsuleCollider>(), nullptr);
  const SceneObject* model = rigParts->Model();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model, character.FindChild("Model"));
  const Animator* animator = rigParts->ModelAnimator();
  // The same shared controller object is expected, not a copy for this rig.
  EXPECT_EQ(animator->Controller(), SharedHumanoidController());
  for (std::string_view bone : humanoid_bones::kAll) EXPECT_NE(model->FindChild(bone), nullptr) << bone;
  // The puppet must follow the model that the character animates.
  EXPECT_EQ(puppet->ModelRoot(), model);

  const int shown = physics.BodyCount();
  EXPECT_EQ(shown - before, 12);  // eleven muscles and the capsule
  Step(10);
  rig->SetActive(false);
  // No frame is run between hiding and counting: all twelve bodies have to leave the physics world
  // at once, and come back at once when the rig is shown again.
  EXPECT_EQ(physics.BodyCount(), before);
  Step(10);
  rig->SetActive(true);
  EXPECT_EQ(physics.BodyCount(), shown);
  // A second for the ragdoll to settle after its return, which must find it standing and not
  // collapsed.
  Step(60);
  // This test instantiates the template itself instead of calling Spawn, so it has to set the
  // pointer that Upright and RootError read.
  parts = rig->GetComponent<HumanoidRig>();
  EXPECT_TRUE(Upright());
  EXPECT_LT(RootError(), 0.05f);
}

struct LookCase {
  const char* name;
  float scale;
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }

class HumanoidStandingTest : public HumanoidPuppetTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(HumanoidStandingTest, StandsUprightForTenSeconds) {
  HumanoidLook look;
  look.scale = GetParam().scale;
  Spawn(look);
  float mass = 0.0f;
  for (const Muscle* muscle : GetPuppet().Muscles()) mass += muscle->Body().Mass();
  // The mass grows with the cube of the scale: 67 kg at 1, about 274 kg at 1.6 and about 14.5 kg
  // at 0.6.
  EXPECT_NEAR(mass, 67.0f * look.scale * look.scale * look.scale, 0.1f);
  float worst = 0.0f;
  float worstTilt = 0.0f;
  // 600 frames of 1/60 s are the ten seconds.
  for (int frame = 0; frame < 600; ++frame) {
    Step();
    worst = std::max(worst, RootError());
    worstTilt = std::max(worstTilt, Tilt());
    ASSERT_TRUE(Sane()) << "frame " << frame;
  }
  // The bound of 5 cm is absolute and does not grow with the scale, so it is relatively strictest
  // for the large humanoid.
  EXPECT_LT(worst, 0.05f);
  EXPECT_TRUE(Upright()) << "tilt " << Tilt();
  EXPECT_EQ(parts->Behaviour()->GetState(), BehaviourState::Puppet);
  std::printf("[%s] root error max %.1f mm, tilt max %.2f deg\n", GetParam().name, worst * 1000.0f, worstTilt);
}

// The last argument uses the case's name as the suffix of the test's name, so the names have to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Looks, HumanoidStandingTest,
                         ::testing::Values(LookCase{"Default", 1.0f}, LookCase{"Large", 1.6f},
                                           LookCase{"Small", 0.6f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HumanoidPuppetTest, WalksByRootMotionAtTheClipsSpeedWithThePuppetFollowing) {
  Spawn();
  auto& held = parts->Character()->Object().AddComponent<HeldMove>();
  held.move = {0.0f, 0.0f, 0.5f};  // half a stick: the walk
  parts->Character()->userControl(&held);
  Step(60);  // into the walk
  const auto walk = SharedHumanoidClips().Find("Walk");
  ASSERT_NE(walk, nullptr);
  // The expected speed is read from the clip's root motion, so the test stays valid when the
  // walk's speed changes.
  const float clipSpeed = walk->RootMotion(0.0f, walk->Length()).position.z / walk->Length();
  const glm::vec3 start = parts->Character()->Object().Position();
  float worst = 0.0f;
  constexpr int kFrames = 180;
  for (int frame = 0; frame < kFrames; ++frame) {
    Step();
    worst = std::max(worst, RootError());
    ASSERT_TRUE(Sane()) << "frame " << frame;
    ASSERT_EQ(parts->Behaviour()->GetState(), BehaviourState::Puppet) << "frame " << frame;
  }
  const glm::vec3 moved = parts->Character()->Object().Position() - start;
  // 180 frames are 3 s. At the walk's 1.4 m/s that is 4.2 m, and the 10 % margin allows speeds
  // from 1.26 to 1.54 m/s.
  const float speed = moved.z / (kFrames * kStep);
  std::printf("walk: clip %.3f m/s, character %.3f m/s, sideways %.3f m, root error max %.1f mm\n", clipSpeed, speed,
              moved.x, worst * 1000.0f);
  // Guards the comparison below: a clip that does not move and a character that stands still would
  // agree with each other.
  EXPECT_GT(clipSpeed, 0.5f);
  EXPECT_NEAR(speed, clipSpeed, 0.1f * clipSpeed);
  EXPECT_LT(std::abs(moved.x), 0.1f);
  EXPECT_LT(worst, 0.1f);
  EXPECT_TRUE(Upright()) << "tilt " << Tilt();
}

/// Counts the behaviour's balance losses.
struct Falls {
  void OnLostBalance() { ++count; }
  int count = 0;
};

TEST_F(HumanoidPuppetTest, ABallIntoTheChestKnocksItDownAndItGetsUpWithTheClip) {
  Spawn();
  Falls falls;
  PuppetBehaviour& behaviour = *parts->Behaviour();
  behaviour.LostBalance.Subscribe<&Falls::OnLostBalance>(falls);

  SceneObject& ballObject = GetScene().CreateObject("Ball");
  const glm::vec3 chest = M("Spine").Object().Position();
  // In front of the chest, since the rig faces +z; the ball then flies along -z into it.
  ballObject.SetLocalPosition(chest + glm::vec3(0.0f, 0.0f, 0.6f));
  ballObject.AddComponent<SphereCollider>().SetRadius(0.15f);
  RigidBody& ball = ballObject.AddComponent<RigidBody>();
  ball.SetMass(10.0f);
  // Without this the ball would strike the character's capsule around the body and not the chest
  // muscle.
  ball.IgnoreCollisionWith(*parts->Character()->Body());  // the game keeps props off the capsule
  ball.SetVelocity({0.0f, 0.0f, -10.0f});

  std::vector<std::string> statesSeen;
  float downAt = -1.0f;
  float upAt = -1.0f;
  // Ends as soon as the humanoid has fallen and is back up, or after 300 frames, 5 s, if that
  // never happens.
  for (int frame = 0; frame < 300 && upAt < 0.0f; ++frame) {
    Step();
    ASSERT_TRUE(Sane()) << "frame " << frame;
    // The step has already been run, so frame 0 stands for a time of 1/60 s.
    const float t = static_cast<float>(frame + 1) * kStep;
    if (downAt < 0.0f && behaviour.GetState() == BehaviourState::Unpinned) downAt = t;
    const std::string& state = parts->ModelAnimator()->CurrentStateName();
    // A name is added when the state changes, so the list holds the sequence of states and not one
    // entry per frame.
    if (statesSeen.empty() || statesSeen.back() != state) statesSeen.push_back(state);
    // The behaviour is in the Puppet state before the hit as well, so this counts as a recovery
    // only after a fall was seen.
    if (downAt >= 0.0f && behaviour.GetState() == BehaviourState::Puppet) upAt = t;
  }
  ASSERT_GE(downAt, 0.0f) << "never knocked over";
  ASSERT_GE(upAt, 0.0f) << "never back up";
  std::printf("knocked down at %.2f s, pinned again %.2f s later, face %s\n", downAt, upAt - downAt,
              behaviour.FaceUp() ? "up" : "down");
  EXPECT_EQ(falls.count, 1);
  EXPECT_LT(upAt - downAt, 3.0f);
  // Lying face up it has to rise from its back, face down from its front.
  const char* getUp = behaviour.FaceUp() ? "GetUpBack" : "GetUpFront";
  EXPECT_NE(std::find(statesSeen.begin(), statesSeen.end(), getUp), statesSeen.end()) << getUp;
  EXPECT_TRUE(behaviour.FaceUp());  // hit from the front, it falls on its back
  // The character stands where the ragdoll got up.
  const glm::vec3 pelvis = M("Pelvis").Object().Position();
  const glm::vec3 character = parts->Character()->Object().Position();
  // Measured in the horizontal plane, since the pelvis is well above the character's origin at the
  // feet.
  EXPECT_LT(glm::length(glm::vec2(pelvis.x - character.x, pelvis.z - character.z)), 0.3f);
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    ASSERT_TRUE(Sane());
  }
  EXPECT_TRUE(Upright()) << "tilt " << Tilt();
  // Checked again after the extra half second: the humanoid must not lose its balance a second
  // time once it is up.
  EXPECT_EQ(falls.count, 1);
}

TEST_F(HumanoidPuppetTest, TeleportMovesTheWholeRigWithoutAKick) {
  Spawn();
  const glm::vec3 to(5.0f, 0.0f, -3.0f);
  const glm::quat turn = Euler(0.0f, 90.0f, 0.0f);
  GetPuppet().Teleport(to, turn, true);
  // These checks come before any step, so the teleport itself has to move character, model and
  // muscles and leave the character's body without velocity.
  EXPECT_TRUE(VectorsEqual(parts->Character()->Object().Position(), to));
  EXPECT_LT(Angle(parts->Character()->Object().Forward(), turn * glm::vec3(0.0f, 0.0f, 1.0f)), 0.1f);
  EXPECT_TRUE(VectorsEqual(parts->Model()->Position(), to));
  EXPECT_LT(glm::length(parts->Character()->Body()->Velocity()), 1e-4f);
  for (const Muscle* muscle : GetPuppet().Muscles()) {
    EXPECT_LT(glm::distance(muscle->Object().Position(), muscle->TargetPosition()), 1e-3f) << muscle->Object().Name();
  }
  // Stretched joints or velocity left over from the jump would show as a fast body in the
  // following second, so the largest speed of all the muscles and the capsule is kept.
  float fastest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    ASSERT_TRUE(Sane());
    for (const Muscle* muscle : GetPuppet().Muscles()) fastest = std::max(fastest, glm::length(muscle->Body().Velocity()));
    fastest = std::max(fastest, glm::length(parts->Character()->Body()->Velocity()));
  }
  std::printf("after teleport: fastest body %.3f m/s, root error %.1f mm\n", fastest, RootError() * 1000.0f);
  EXPECT_LT(fastest, 0.3f);
  // The character also has to stay within 2 cm of its destination, not just come to rest
  // somewhere.
  EXPECT_LT(glm::distance(parts->Character()->Object().Position(), to), 0.02f);
  EXPECT_LT(RootError(), 0.05f);
  EXPECT_EQ(parts->Behaviour()->GetState(), BehaviourState::Puppet);
}

}  // namespace
}  // namespace tumble::test
