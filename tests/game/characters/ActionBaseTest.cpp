/*
 * Tests the timed action of a character. Act raises the action velocity, collision resistance and
 * pin weight, and passing frame time ends the action and puts the saved values back; ActionTest
 * drives this on the full rig. ActionClipTest covers the animation side: a clip given to the
 * action takes the place of the one in the "Action" state for one animator, while another animator
 * on the same controller keeps the original.
 */
#include "game/characters/CharacterRigFixture.h"

#include "animation/AnimationClip.h"
#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "animation/AnimatorController.h"

#include <memory>

namespace tumble::test {
namespace {

// Both values differ from the raised ones (10000 and 1), so a missing raise and a missing restore
// each show up.
constexpr float kResistance = 25.0f;
constexpr float kPinWeight = 0.4f;

class ActionTest : public CharacterRigTest {
protected:
  void SetUp() override {
    CharacterRigTest::SetUp();
    // Writing null makes the character fall back to the idle source on its own object and links
    // that source to it.
    character->userControl(nullptr);
    behaviour->SetCollisionResistance(kResistance);
    puppet->SetPinWeight(kPinWeight);
    Step();  // the action adds the last frame's time in its first step
  }

  void ExpectRaised() const {
    EXPECT_EQ(character->ActionVelocity, action->DashSpeed);
    EXPECT_EQ(behaviour->CollisionResistance(), 10000.0f);
    EXPECT_EQ(puppet->PinWeight(), 1.0f);
  }
  void ExpectRestored() const {
    EXPECT_EQ(character->ActionVelocity, 0.0f);
    EXPECT_EQ(behaviour->CollisionResistance(), kResistance);
    EXPECT_EQ(puppet->PinWeight(), kPinWeight);
  }
  /// Frames until the action ends, checking the raised values in each; gives up after `limit`.
  int FramesUntilDone(int limit = 60) {
    int frames = 0;
    // The values are checked before each step, so the first check sees what Act itself did. The
    // limit turns an action that never ends into failed expectations instead of an endless loop.
    while (action->InAction() && frames < limit) {
      ExpectRaised();
      Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ActionTest, RaisesForItsLengthOfFrameTimeThenRestores) {
  action->Act();
  EXPECT_TRUE(action->InAction());
  const int frames = FramesUntilDone();
  EXPECT_GE(frames, 11);  // 0.2 s at 60 frames per second, give or take float rounding
  EXPECT_LE(frames, 12);
  ExpectRestored();
}

TEST_F(ActionTest, ActDuringTheActionRestartsItAndKeepsTheFirstSavedValues) {
  action->Act();
  // Six frames are 0.1 s, half of the 0.2 s length, so the action is still running at the second
  // Act.
  Step(6);
  ASSERT_TRUE(action->InAction());
  // The raised values are in force now. Were they saved again here, the end would restore 10000
  // and 1 and ExpectRestored would fail. Without a restart, only about six frames would remain.
  action->Act();
  EXPECT_TRUE(action->InAction());
  EXPECT_GE(FramesUntilDone(), 11);  // a full length again from the second Act
  ExpectRestored();
}

TEST_F(ActionTest, NonPositiveLengthRunsWholeInsideAct) {
  action->ActionLength = 0.0f;
  action->Act();
  // No frame has run since Act, so both the raise and the restore must have happened within the
  // call.
  EXPECT_FALSE(action->InAction());
  ExpectRestored();
}

TEST_F(ActionTest, RefusedWithoutPuppet) {
  action->Puppet.Reset();
  action->Act();
  EXPECT_FALSE(action->InAction());
  // A velocity still at zero shows that the refusal comes before this value is raised.
  EXPECT_EQ(character->ActionVelocity, 0.0f);
}

// The clip override, on a model animator that shares its controller with another animator.
class ActionClipTest : public ::testing::Test {
protected:
  void SetUp() override {
    base = std::make_shared<AnimatorController>("Humanoid");
    base->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    base->AddState("Action", std::make_shared<AnimationClip>("Esc_Slide_All", 0.6f, false));
    Scene& scene = engine.GetScene();
    // Spans the rest of the setup, so the action has its animator and clip before its creation
    // runs.
    Scene::Build build(scene);
    SceneObject& character = scene.CreateObject("Character");
    model = &scene.CreateObject("Model", &character).AddComponent<Animator>(base);
    other = &scene.CreateObject("Other").AddComponent<Animator>(base);
    ActionBase& created = character.AddComponent<ActionBase>();
    created.SetAnimator(model);
    created.ActionClip(dash);
    action = &created;
  }

  /// Name of the clip the animator's controller plays in `state`.
  static std::string ClipOf(const Animator& animator, const char* state) {
    const AnimatorController& controller = *animator.Controller();
    // The result is used as an index without a check, so `state` must exist and have at least one
    // clip. The state stores indices into the controller's clip list, not the clips themselves.
    const int index = controller.FindState(state);
    return controller.Clips()[static_cast<std::size_t>(controller.States()[static_cast<std::size_t>(index)].clips[0])]
        ->Name();
  }

  Engine engine;
  AnimationSystem animation{engine};
  std::shared_ptr<AnimatorController> base;
  std::shared_ptr<AnimationClip> dash = std::make_shared<AnimationClip>("Dash", 0.3f, false);
  Animator* model = nullptr;
  Animator* other = nullptr;
  ActionBase* action = nullptr;
};

TEST_F(ActionClipTest, CreationReplacesTheNamedClipInTheModelsControllerOnly) {
  // The model must have left the shared controller for one of its own; changing `base` in place
  // would also change what `other` plays.
  EXPECT_NE(model->Controller(), base);
  EXPECT_EQ(ClipOf(*model, "Action"), "Dash");
  EXPECT_EQ(ClipOf(*model, "Idle"), "Idle");
  EXPECT_EQ(other->Controller(), base);
  EXPECT_EQ(ClipOf(*other, "Action"), "Esc_Slide_All");
}

TEST_F(ActionClipTest, WritingAnotherClipReplacesItAgain) {
  // The state already plays Dash by now, so this write has to replace an earlier replacement, not
  // the clip the controller started with.
  action->ActionClip(std::make_shared<AnimationClip>("Tackle", 0.4f, false));
  EXPECT_EQ(ClipOf(*model, "Action"), "Tackle");
  EXPECT_EQ(ClipOf(*model, "Idle"), "Idle");
  EXPECT_EQ(ClipOf(*other, "Action"), "Esc_Slide_All");
}

}  // namespace
}  // namespace tumble::test
