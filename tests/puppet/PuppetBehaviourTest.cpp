#include "PuppetRig.h"

#include "physics/SphereCollider.h"

namespace tumble::test {
namespace {

using State = PuppetBehaviour::State;

/// Counts the behaviour's events.
class Recorder {
public:
  void OnLostBalance() { ++lostBalance; }
  void OnGetUp(bool up) {
    ++getUps;
    faceUp = up;
  }
  int lostBalance = 0;
  int getUps = 0;
  bool faceUp = false;
};

class PuppetBehaviourTest : public PuppetRig {
protected:
  void SetUp() override {
    PuppetRig::SetUp();
    behaviour = &AddBehaviour();
    behaviour->LostBalance.Subscribe<&Recorder::OnLostBalance>(recorder);
    behaviour->GetUpStarted.Subscribe<&Recorder::OnGetUp>(recorder);
    Step(30);
  }

  /// A 10 kg ball at `speed` m/s aimed at the chest from `direction` (it travels along it).
  RigidBody& Throw(const glm::vec3& direction, float speed = 10.0f, bool swept = false) {
    const glm::vec3 chest = M("Chest").Object().Position();
    RigidBody& ball = MakeBall(chest - direction * 0.6f, 0.15f, 10.0f);
    if (swept) ball.SetDetection(CollisionDetection::Continuous);
    ball.SetVelocity(direction * speed);
    return ball;
  }

  PuppetBehaviour* behaviour = nullptr;
  Recorder recorder;
};

struct HitCase {
  const char* name;
  glm::vec3 direction;  // the ball's travel (the rig faces +z); zero: an explosion in front of the chest
  bool faceUp;          // how it should land
  bool swept = false;   // the ball uses continuous detection (its impact comes through a speculative contact)
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

class PuppetKnockDownTest : public PuppetBehaviourTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PuppetKnockDownTest, FallsAndGetsBackUpWithinThreeSeconds) {
  const HitCase& c = GetParam();
  if (c.direction == glm::vec3(0.0f)) {
    for (const Muscle* m : puppet->Muscles()) {
      m->Body().AddExplosionForce(40.0f, M("Chest").Object().Position() + glm::vec3(0.0f, -0.2f, 0.5f), 3.0f, 0.0f,
                                  ForceMode::Impulse);
    }
    behaviour->Unpin();  // an explosion is no contact: the game unpins with it
  } else {
    Throw(c.direction, 10.0f, c.swept);
  }
  float hitAt = -1.0f, getUpAt = -1.0f, puppetAt = -1.0f;
  State last = State::Puppet;
  for (int frame = 1; frame <= 300 && puppetAt < 0.0f; ++frame) {
    Step();
    ASSERT_TRUE(Sane()) << "frame " << frame;
    const float t = static_cast<float>(frame) * kStep;
    const State now = behaviour->GetState();
    if (now != last) {
      if (now == State::Unpinned && hitAt < 0.0f) hitAt = t;
      if (now == State::GetUp) getUpAt = t;
      if (now == State::Puppet) puppetAt = t;
      ASSERT_TRUE(now != State::Puppet || last == State::GetUp) << "back to Puppet only through GetUp";
    }
    last = now;
  }
  ASSERT_GE(hitAt, 0.0f) << "never knocked over";
  ASSERT_GE(getUpAt, hitAt);
  ASSERT_GE(puppetAt, getUpAt);
  EXPECT_LE(puppetAt - hitAt, 3.0f);
  EXPECT_EQ(recorder.lostBalance, 1);
  EXPECT_EQ(recorder.getUps, 1);
  EXPECT_EQ(recorder.faceUp, c.faceUp);
  // Standing again: it keeps standing.
  bool upright = true;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    ASSERT_TRUE(Sane());
    upright = upright && Upright();
  }
  EXPECT_TRUE(upright) << "pelvis " << M("Pelvis").Object().Position().y << " head " << M("Head").Object().Position().y
                       << " tilt " << Tilt();
  EXPECT_LT(RootError(), 0.05f);
  EXPECT_EQ(behaviour->GetState(), State::Puppet);
  EXPECT_EQ(recorder.lostBalance, 1);
  std::printf("[ %s ] hit at %.3f s, get-up at +%.3f s, pinned at +%.3f s, root error %.1f mm, tilt %.1f deg\n",
              c.name, hitAt, getUpAt - hitAt, puppetAt - hitAt, RootError() * 1000.0f, Tilt());
}

INSTANTIATE_TEST_SUITE_P(Hits, PuppetKnockDownTest,
                         ::testing::Values(HitCase{"BallIntoChest", {0.0f, 0.0f, -1.0f}, true},
                                           HitCase{"SweptBallIntoChest", {0.0f, 0.0f, -1.0f}, true, true},
                                           HitCase{"BallIntoBack", {0.0f, 0.0f, 1.0f}, false},
                                           HitCase{"BallFromSide", {1.0f, 0.0f, 0.0f}, false},
                                           HitCase{"Explosion", {0.0f, 0.0f, 0.0f}, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PuppetBehaviourTest, HighCollisionResistanceShrugsTheHitOff) {
  behaviour->SetCollisionResistance(1e6f);
  Throw({0.0f, 0.0f, 1.0f});
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    ASSERT_TRUE(Sane());
    ASSERT_EQ(behaviour->GetState(), State::Puppet) << "frame " << frame;
  }
  EXPECT_EQ(recorder.lostBalance, 0);
  EXPECT_LT(RootError(), 0.05f);
}

TEST_F(PuppetBehaviourTest, StateCanBeSetAndUnpinRaisesOnce) {
  behaviour->Unpin();
  behaviour->Unpin();
  EXPECT_EQ(behaviour->GetState(), State::Unpinned);
  EXPECT_EQ(recorder.lostBalance, 1);
  EXPECT_TRUE(puppet->IsLimp());
  Step(10);
  behaviour->SetState(State::Puppet);  // pinned at once, before it has fallen far
  EXPECT_FALSE(puppet->IsLimp());
  Step(60);
  EXPECT_EQ(behaviour->GetState(), State::Puppet);
  EXPECT_TRUE(Upright());

  behaviour->SetState(State::Unpinned);
  EXPECT_EQ(recorder.lostBalance, 2);
  behaviour->SetState(State::GetUp);
  EXPECT_EQ(behaviour->GetState(), State::GetUp);
  EXPECT_EQ(recorder.getUps, 1);
  behaviour->SetState(State::Unpinned);  // knocked over again while getting up: no second loss of balance
  EXPECT_EQ(recorder.lostBalance, 2);
  EXPECT_EQ(static_cast<int>(State::Puppet), 0);
  EXPECT_EQ(static_cast<int>(State::Unpinned), 1);
  EXPECT_EQ(static_cast<int>(State::GetUp), 2);
}

TEST_F(PuppetBehaviourTest, LyingStillForcesNoEarlyGetUpButTheTimeoutDoes) {
  puppet->SetMode(PuppetMode::Active);
  behaviour->SetMaxLieTime(0.25f);  // shorter than the least time lying: the timeout decides
  behaviour->Unpin();
  int frames = 0;
  while (behaviour->GetState() == State::Unpinned && frames < 120) Step(), ++frames;
  EXPECT_NEAR(static_cast<float>(frames) * kStep, 0.25f, 1.5f * kStep);
}

TEST_F(PuppetBehaviourTest, BalancesAPuppetOnAnotherObjectOnceSetAndOnlyThatOne) {
  behaviour->Destroy();
  Step();
  SceneObject& elsewhere = GetScene().CreateObject("Balance");
  PuppetBehaviour& remote = elsewhere.AddComponent<PuppetBehaviour>();
  remote.LostBalance.Subscribe<&Recorder::OnLostBalance>(recorder);
  remote.SetPuppet(puppet);  // while enabled: it starts listening to this puppet's contacts at once
  Throw({0.0f, 0.0f, -1.0f});
  for (int frame = 0; frame < 30 && remote.GetState() == State::Puppet; ++frame) Step();
  EXPECT_EQ(remote.GetState(), State::Unpinned);
  EXPECT_EQ(recorder.lostBalance, 1);
  EXPECT_TRUE(puppet->IsLimp());

  remote.SetState(State::Puppet);
  remote.SetPuppet(nullptr);  // no puppet on its own object: hits on the old one are no longer heard
  Throw({0.0f, 0.0f, -1.0f});
  Step(30);
  EXPECT_EQ(remote.GetState(), State::Puppet);
  EXPECT_EQ(recorder.lostBalance, 1);
}

}  // namespace
}  // namespace tumble::test
