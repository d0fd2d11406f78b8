/*
 * Runs a rig of physics muscles against the model whose bones it follows, and checks that it
 * stands, tracks moving bones, survives changes of mode and arrives whole after a teleport. A test
 * moves the model or a bone, advances the world with Step, then compares muscle poses with their
 * target poses. Where the joint drives are on trial the level of detail is turned off first,
 * because a kinematic muscle sits on its target whatever the drives do. The hold test works the
 * other way round: it shoves the rig and checks which settings let it fall.
 */
#include "PuppetRig.h"

#include "physics/ConfigurableJoint.h"

namespace tumble::test {
namespace {

class PuppetTest : public PuppetRig {};

TEST_F(PuppetTest, StandsOnItsTargetsForTenSeconds) {
  puppet->SetLevelOfDetail(false);  // the active ragdoll is what must stand; kinematic muscles would by fiat
  float worstRoot = 0.0f;
  float worstTilt = 0.0f;
  for (int frame = 0; frame < 600; ++frame) {
    Step();
    // std::fmax returns the other argument when one is NaN, so a NaN error would leave the worst
    // values below untouched. Checking first, on each frame, also stops the run where the trouble
    // starts.
    ASSERT_TRUE(Sane()) << "frame " << frame;
    // The worst of the whole run is kept, so a sag that recovers before the last frame still
    // counts.
    worstRoot = std::fmax(worstRoot, RootError());
    worstTilt = std::fmax(worstTilt, Tilt());
  }
  EXPECT_LT(worstRoot, 0.05f);
  EXPECT_LT(worstTilt, 5.0f);
  EXPECT_TRUE(Upright());
  RecordProperty("worst_root_error_mm", static_cast<int>(worstRoot * 1000.0f));
}

TEST_F(PuppetTest, TheWholeRigComesIntoTheWorldWithOneSync) {
  // SetUp built the floor and the puppet: eleven bodies with their colliders and ten joints, none in Bullet yet.
  EXPECT_EQ(physics.SyncCount(), 0);
  for (const Muscle* muscle : puppet->Muscles()) {
    SCOPED_TRACE(muscle->Object().Name());
    // The collider must know its body before the first sync, while the joint is connected only by
    // that sync.
    EXPECT_EQ(muscle->Object().GetComponent<Collider>()->AttachedBody(), &muscle->Body());
    // With ten joints for eleven bodies a muscle may have none, so the lookup can give null.
    if (const Joint* joint = muscle->Object().GetComponent<Joint>()) {
      EXPECT_FALSE(joint->IsConnected());
    }
  }
  Step();
  EXPECT_EQ(physics.SyncCount(), 1);
  int joints = 0;
  for (const Muscle* muscle : puppet->Muscles()) {
    if (const Joint* joint = muscle->Object().GetComponent<Joint>()) joints += joint->IsConnected() ? 1 : 0;
  }
  EXPECT_EQ(joints, 10);
  Step(10);
  EXPECT_EQ(physics.SyncCount(), 1) << "a steady rig brings nothing in";
}

// Each bad description is a copy of root spoiled in one respect, and the first case is an empty
// list. A refused Build must return false and leave the puppet without muscles.
TEST_F(PuppetTest, BuildRefusesBadDescriptions) {
  MuscleDescription root;
  root.name = "Root";
  root.target = model;
  MuscleDescription orphan = root;
  orphan.name = "Orphan";
  orphan.parent = "Nobody";
  MuscleDescription noTarget = root;
  noTarget.target = nullptr;
  MuscleDescription weightless = root;
  weightless.mass = 0.0f;
  // The twin keeps the name Root, and a parent of that name exists, so the repeated name is what
  // is left to refuse.
  MuscleDescription twin = root;
  twin.parent = "Root";
  const std::vector<std::vector<MuscleDescription>> cases{{}, {root, orphan}, {noTarget}, {weightless}, {root, twin}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    Puppet& other = GetScene().CreateObject("Other").AddComponent<Puppet>();
    EXPECT_FALSE(other.Build(cases[i], *model));
    EXPECT_TRUE(other.Muscles().empty());
  }
}

TEST_F(PuppetTest, KinematicPutsMusclesExactlyOnMovingTargets) {
  puppet->SetMode(PuppetMode::Kinematic);
  for (int frame = 0; frame < 30; ++frame) {
    // By the last frame, 29, the model stands at x = 0.58, the upper arm is bent to -87° and the
    // chest to 29°.
    model->SetPosition({0.02f * static_cast<float>(frame), 0.0f, 0.0f});
    Bone("UpperArmL").SetLocalRotation(Euler(-3.0f * static_cast<float>(frame), 0.0f, 0.0f));
    Bone("Chest").SetLocalRotation(Euler(1.0f * static_cast<float>(frame), 0.0f, 0.0f));
    Step();
    for (const Muscle* muscle : puppet->Muscles()) {
      SCOPED_TRACE(muscle->Object().Name());
      ASSERT_TRUE(muscle->Body().IsKinematic());
      EXPECT_LT(glm::distance(muscle->Object().Position(), muscle->TargetPosition()), 1e-4f);
      EXPECT_LT(Angle(muscle->Object().Rotation(), muscle->TargetRotation()), 0.05f);
    }
  }
  // Back to active from the bent pose: the drives hold it and nothing jumps. The drives are what is tried
  // here: the level of detail would make the still rig kinematic again.
  puppet->SetLevelOfDetail(false);
  puppet->SetMode(PuppetMode::Active);
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    ASSERT_TRUE(Sane());
  }
  // If the pelvis were still kinematic, the pose checks after this would pass without any drive at
  // work.
  EXPECT_FALSE(M("Pelvis").Body().IsKinematic());
  EXPECT_LT(RootError(), 0.05f);
  EXPECT_LT(Angle(M("UpperArmL").Object().Rotation(), M("UpperArmL").TargetRotation()), 10.0f);
}

TEST_F(PuppetTest, ActiveFollowsAMovingArmThroughItsJoint) {
  puppet->SetLevelOfDetail(false);  // the joint drive is what is tried
  // The second bend starts from where the first left the arm, so the target jumps 105° at once,
  // from -60° to 45°.
  const float bends[] = {-60.0f, 45.0f};
  for (float degrees : bends) {
    SCOPED_TRACE(degrees);
    Bone("UpperArmR").SetLocalRotation(Euler(degrees, 0.0f, 0.0f));
    Step(90);
    ASSERT_TRUE(Sane());
    EXPECT_LT(Angle(M("UpperArmR").Object().Rotation(), M("UpperArmR").TargetRotation()), 5.0f);
    // The lower arm's own bone is not turned; its place shows that the upper arm carried it along.
    EXPECT_LT(glm::distance(M("LowerArmR").Object().Position(), M("LowerArmR").TargetPosition()), 0.05f);
  }
}

TEST_F(PuppetTest, DisabledTakesMusclesOutAndBringsThemBackStanding) {
  Step(30);
  puppet->SetMode(PuppetMode::Disabled);
  // Counted straight after disabling, with no Step between: the muscles must already be out, or
  // the sum checked after they return would not come out.
  const int bodies = physics.BodyCount();
  // The model moves while the muscles are out, so they must come back at its new place, not where
  // they left.
  model->SetPosition({2.0f, 0.0f, 0.0f});
  Step(30);
  EXPECT_FALSE(M("Head").Object().ActiveInHierarchy());
  puppet->SetMode(PuppetMode::Active);
  Step();
  EXPECT_EQ(physics.BodyCount(), bodies + static_cast<int>(puppet->Muscles().size()));
  Step(120);
  ASSERT_TRUE(Sane());
  EXPECT_LT(RootError(), 0.05f);
  EXPECT_TRUE(Upright());
}

// One pin weight and state, with the outcome the shoved rig must show.
struct HoldCase {
  const char* name;
  float pinWeight;
  PuppetState state;
  bool falls;
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

class PuppetHoldTest : public PuppetRig, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PuppetHoldTest, FallsOnlyWhenNotPinned) {
  const HoldCase& c = GetParam();
  puppet->SetPinWeight(c.pinWeight);
  puppet->SetState(c.state);
  // A shove, so that a balanced statue cannot stand by luck.
  M("Chest").Body().AddForce({0.0f, 0.0f, 40.0f}, ForceMode::Impulse);
  // Starts far above the pelvis, so the first frame replaces it.
  float lowest = 10.0f;
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    ASSERT_TRUE(Sane()) << "frame " << frame;
    lowest = std::fmin(lowest, M("Pelvis").Object().Position().y);
  }
  if (c.falls) {
    EXPECT_LT(lowest, 0.5f);
  } else {
    EXPECT_GT(lowest, 0.9f * kPelvisHeight);
  }
}

// The dead case keeps the full pin weight of 1, so it is the state alone that makes it fall.
INSTANTIATE_TEST_SUITE_P(Weights, PuppetHoldTest,
                         ::testing::Values(HoldCase{"Pinned", 1.0f, PuppetState::Alive, false},
                                           HoldCase{"Unpinned", 0.0f, PuppetState::Alive, true},
                                           HoldCase{"Dead", 1.0f, PuppetState::Dead, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PuppetTest, TeleportMovesTheRigWithoutAKick) {
  Step(60);
  int raised = 0;
  // The unary plus turns the lambda into a plain function pointer, which allows no captures. It
  // reaches the local count through this static pointer, set anew on each run.
  static int* counter = nullptr;
  counter = &raised;
  puppet->Teleported.Subscribe(+[] { ++*counter; });
  const Muscle& root = *puppet->Muscles().front();
  std::vector<glm::vec3> before;
  for (const Muscle* m : puppet->Muscles()) {
    // Offsets are taken in the root's own frame, so they stay the same when the whole rig is moved
    // and turned together.
    before.push_back(glm::inverse(root.Object().Rotation()) * (m->Object().Position() - root.Object().Position()));
  }
  const glm::vec3 to{5.0f, 0.0f, -3.0f};
  const glm::quat turn = Euler(0.0f, 90.0f, 0.0f);
  puppet->Teleport(to, turn, false);
  EXPECT_EQ(raised, 1);
  EXPECT_LT(glm::distance(model->Position(), to), 1e-5f);
  for (std::size_t i = 0; i < puppet->Muscles().size(); ++i) {
    const Muscle& m = *puppet->Muscles()[i];
    const glm::vec3 relative = glm::inverse(root.Object().Rotation()) * (m.Object().Position() - root.Object().Position());
    EXPECT_LT(glm::distance(relative, before[i]), 1e-4f) << m.Object().Name();
  }
  Step();
  float fastest = 0.0f;
  // Had the jump of about 5.8 m been taken for motion, some body would be far faster than this
  // after a single step.
  for (const Muscle* m : puppet->Muscles()) fastest = std::fmax(fastest, glm::length(m->Body().Velocity()));
  EXPECT_LT(fastest, 0.2f);
  Step(60);
  ASSERT_TRUE(Sane());
  EXPECT_LT(RootError(), 0.05f);
  EXPECT_TRUE(Upright());
  EXPECT_GT(Angle(M("Chest").Object().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f);
  EXPECT_LT(Angle(M("Chest").Object().Forward(), turn * glm::vec3(0.0f, 0.0f, 1.0f)), 5.0f);

  puppet->Teleport({-4.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
  EXPECT_EQ(raised, 2);
  // With true as the last argument the muscles go onto their targets instead of keeping their
  // pose, and with no Step between, Teleport itself must place them.
  for (const Muscle* m : puppet->Muscles()) {
    EXPECT_LT(glm::distance(m->Object().Position(), m->TargetPosition()), 1e-5f) << m->Object().Name();
  }
  // The handler writes to a local of this test, so it is dropped before that local goes out of
  // scope.
  puppet->Teleported.Clear();
}

}  // namespace
}  // namespace tumble::test
