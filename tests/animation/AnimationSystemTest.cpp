#include "AnimationFixture.h"

#include "animation/RootMotionReceiver.h"

#include <string>
#include <vector>

namespace tumble::test {
namespace {

std::shared_ptr<AnimatorController> MakeSecondClock() {
  auto controller = std::make_shared<AnimatorController>("Clock");
  controller->AddState("Tick", HoldClip("Tick", 0.0f, 1.0f));
  return controller;
}

/// Notes both animators' normalised times in the frame and late ticks.
class TimeProbe : public Component {
public:
  TimeProbe(const Animator& normalAnimator, const Animator& physicsAnimator)
      : normal(normalAnimator), physics(physicsAnimator) {}
  const Animator& normal;
  const Animator& physics;
  std::vector<float> seen;  // frame: normal, physics; late: normal, physics

protected:
  void OnFrameTick() override { Note(); }
  void OnLateTick() override { Note(); }
  void Note() {
    seen.push_back(normal.NormalizedTime());
    seen.push_back(physics.NormalizedTime());
  }
};

TEST(AnimationSystemTest, UpdateModesTickInTheirPhases) {
  // Frames of 1/120 s against steps of 1/60 s: a physics step every second frame, before the frame ticks;
  // the animate phase every frame, between the frame and late ticks.
  Engine engine;
  AnimationSystem animation(engine);
  ASSERT_EQ(AnimationSystem::Of(engine), &animation);
  SceneObject& rig = engine.GetScene().CreateObject("Rig");
  engine.GetScene().CreateObject("Hips", &rig);
  auto& normal = rig.AddComponent<Animator>(MakeSecondClock());
  auto& physics = rig.AddComponent<Animator>(MakeSecondClock());
  physics.SetUpdateMode(Animator::UpdateMode::AnimatePhysics);
  auto& probe = rig.AddComponent<TimeProbe>(normal, physics);

  const float frame = 1.0f / 120.0f;
  const float step = engine.GetTime().FixedDeltaTime();
  ASSERT_FLOAT_EQ(step, 1.0f / 60.0f);
  engine.RunFrame(frame);
  engine.RunFrame(frame);
  const std::vector<float> expected = {
      0.0f,  0.0f, frame,         0.0f,  // first frame: no physics step
      frame, step, 2.0f * frame, step,   // second: the step ran before the frame ticks
  };
  ASSERT_EQ(probe.seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(probe.seen[i], expected[i], 1e-6f) << i;
}

/// Writes its label to a journal each time its animator moves it.
class MoveJournal : public Component, public RootMotionReceiver {
public:
  MoveJournal(std::vector<std::string>& lines, std::string label) : journal(lines), name(std::move(label)) {}
  void OnAnimatorMove(const glm::vec3&, const glm::quat&) override { journal.push_back(name); }
  std::vector<std::string>& journal;
  std::string name;
};

class AnimationSystemOrderTest : public AnimationFixture {
protected:
  Animator& MakeJournaled(const char* label) {
    SceneObject& rig = MakeRig(label);
    rig.AddComponent<MoveJournal>(journal, label);
    return rig.AddComponent<Animator>(MakeSecondClock());
  }
  std::vector<std::string> journal;
};

TEST_F(AnimationSystemOrderTest, AnimatorsRunInTheOrderTheyWereEnabled) {
  Animator& a = MakeJournaled("A");
  Animator& b = MakeJournaled("B");
  MakeJournaled("C");
  EXPECT_EQ(animation.AnimatorCount(), 3u);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "C"}));

  journal.clear();
  a.SetEnabled(false);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"B", "C"}));

  journal.clear();
  a.SetEnabled(true);
  b.Object().SetActive(false);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"C", "A"}));
  EXPECT_EQ(animation.AnimatorCount(), 2u);
}

}  // namespace
}  // namespace tumble::test
