/*
 * Tests the humanoid's animator controller, first as data and then in motion. The data tests look
 * up parameters and states by name and swap a clip through an override. The animator tests run the
 * shared controller on a skeleton with root motion applied: they set parameters as the game would,
 * step past the fades, then read the playing state and how far the model has moved.
 */
#include "content/characters/HumanoidController.h"

#include "content/characters/HumanoidSkeleton.h"

#include "animation/AnimationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumble::test {
namespace {

using Type = AnimatorController::ParameterType;

TEST(HumanoidControllerTest, HasEveryNameTheGameDrives) {
  const auto& controller = SharedHumanoidController();
  ASSERT_NE(controller, nullptr);
  // Two calls must hand out the same controller object, not two equal ones.
  EXPECT_EQ(controller.get(), SharedHumanoidController().get());
  const struct {
    const char* name;
    Type type;
  } parameters[] = {{"Forward", Type::Float}, {"Right", Type::Float},      {"Turn", Type::Float},
                    {"OnGround", Type::Bool}, {"IsStrafing", Type::Bool},  {"DoubleJump", Type::Bool},
                    {"Action", Type::Trigger}};
  for (const auto& p : parameters) {
    SCOPED_TRACE(p.name);
    const int index = controller->FindParameter(p.name);
    // A missing name gives a negative index, so the test has to stop here before the index is used
    // on the parameter list.
    ASSERT_GE(index, 0);
    EXPECT_EQ(controller->Parameters()[static_cast<std::size_t>(index)].type, p.type);
  }
  // A bool's default is held as a number. OnGround must start as 1, because a false value sends
  // the animator to Airborne, as the jump test below shows.
  EXPECT_EQ(controller->Parameters()[static_cast<std::size_t>(controller->FindParameter("OnGround"))].defaultValue,
            1.0f);
  for (const char* state : {"Grounded Directional", "Grounded Strafe", "Airborne", "DoubleJump", "Fall", "Land",
                            "Action", "Victory", "Defeat", "CustomAction", "GetUpFront", "GetUpBack"}) {
    EXPECT_GE(controller->FindState(state), 0) << state;
  }
  EXPECT_EQ(controller->DefaultState(), controller->FindState("Grounded Directional"));
  // A transition that is not usable would leave a state without one of its ways in or out, even
  // though all the names above are found.
  for (const auto& transition : controller->Transitions()) EXPECT_TRUE(transition.usable);
}

TEST(HumanoidControllerTest, AnOverrideOfTheSlideClipChangesTheActionState) {
  const auto& controller = SharedHumanoidController();
  auto replacement = std::make_shared<AnimationClip>("Esc_Flip", 0.8f, false);
  // The override is keyed by the name of the clip it replaces, while the state keeps the name
  // Action.
  const auto flipped = controller->MakeOverride("Flipper", {{"Esc_Slide_All", replacement}});
  const auto& action = flipped->States()[static_cast<std::size_t>(flipped->FindState("Action"))];
  ASSERT_EQ(action.clips.size(), 1u);
  // States hold indices into the controller's clip list, so the replacement is found by following
  // the state's single index.
  EXPECT_EQ(flipped->Clips()[static_cast<std::size_t>(action.clips[0])], replacement);
}

class HumanoidAnimatorTest : public AnimationFixture {
protected:
  void SetUp() override {
    model = &GetScene().CreateObject("Model");
    BuildHumanoidSkeleton(*model, HumanoidProportions{});
    animator = &model->AddComponent<Animator>(SharedHumanoidController());
    // Without root motion the clips would play on the spot, and the speeds and distances measured
    // below would be zero.
    animator->SetApplyRootMotion(true);
    Step();
  }

  /// Weight of the clip named `clip` in the state playing now.
  float ClipWeight(const char* clip) const {
    // The weights are worked out again from the controller and the animator's present float
    // values, so they describe the current state's blend and take no account of a fade between
    // states.
    const auto& controller = *animator->Controller();
    const int state = controller.FindState(animator->CurrentStateName());
    std::vector<float> values;
    for (const auto& parameter : controller.Parameters()) {
      // The values line up with the parameter list by index. Bools and triggers therefore keep
      // their place with a zero instead of being skipped, which would shift the floats after them.
      values.push_back(parameter.type == Type::Float ? animator->GetFloat(parameter.name) : 0.0f);
    }
    // Sized for the largest state in the controller, so the same buffer size fits whichever state
    // is playing.
    std::vector<float> weights(controller.MaxMotionEntries());
    controller.MotionWeights(state, values, weights);
    const auto& s = controller.States()[static_cast<std::size_t>(state)];
    float weight = 0.0f;
    for (std::size_t i = 0; i < s.clips.size(); ++i) {
      // Weights are added up because a clip may fill more than one place in a blend.
      if (controller.Clips()[static_cast<std::size_t>(s.clips[i])]->Name() == clip) weight += weights[i];
    }
    return weight;
  }

  /// Metres per second the root moves over `seconds`.
  glm::vec3 Velocity(float seconds) {
    const glm::vec3 start = model->Position();
    // The frame count is cut to a whole number, and the division below uses the time of the frames
    // really run, so a duration that is no multiple of the frame still gives the right speed.
    const int frames = static_cast<int>(seconds / kFrame);
    Step(frames);
    return (model->Position() - start) / (static_cast<float>(frames) * kFrame);
  }

  SceneObject* model = nullptr;
  Animator* animator = nullptr;
};

TEST_F(HumanoidAnimatorTest, ForwardBlendsIdleWalkRunAndMovesAtTheirSpeeds) {
  const struct {
    float forward;
    const char* clip;
    // At these three inputs a single clip has all the weight, so the speed of the model is that
    // clip's own: 1.4 m/s at half input and 3.5 m/s at full.
    float speed;
  } cases[] = {{0.0f, "Idle", 0.0f}, {0.5f, "Walk", 1.4f}, {1.0f, "Run", 3.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    animator->SetFloat("Forward", c.forward);
    Step(30);  // past any fade
    EXPECT_EQ(animator->CurrentStateName(), "Grounded Directional");
    EXPECT_NEAR(ClipWeight(c.clip), 1.0f, 1e-4f);
    const glm::vec3 velocity = Velocity(2.0f);
    EXPECT_NEAR(velocity.z, c.speed, 0.05f * c.speed + 1e-3f);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);
  }
}

TEST_F(HumanoidAnimatorTest, StrafingMovesSideways) {
  animator->SetBool("IsStrafing", true);
  // The input flips from right to left without leaving the strafe state. The margin of 0.06 is 5 %
  // of the 1.2 m/s strafing speed.
  for (const float right : {1.0f, -1.0f}) {
    SCOPED_TRACE(right);
    animator->SetFloat("Right", right);
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "Grounded Strafe");
    const glm::vec3 velocity = Velocity(1.0f);
    EXPECT_NEAR(velocity.x, 1.2f * right, 0.06f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
  }
  animator->SetBool("IsStrafing", false);
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "Grounded Directional");
}

TEST_F(HumanoidAnimatorTest, ActionSlidesAndReturnsToTheGround) {
  const float startZ = model->Position().z;
  animator->SetTrigger("Action");
  Step(10);
  EXPECT_EQ(animator->CurrentStateName(), "Action");
  // The transition uses up the trigger. If it stayed set, the action could start again after
  // returning to the ground.
  EXPECT_FALSE(animator->GetTrigger("Action"));
  Step(60);
  EXPECT_EQ(animator->CurrentStateName(), "Grounded Directional");
  // Most of the 3 m slide; the fade out shares the last tenth with idle.
  EXPECT_GT(model->Position().z - startZ, 2.5f);
  EXPECT_LT(model->Position().z - startZ, 3.1f);
}

TEST_F(HumanoidAnimatorTest, LeavingTheGroundJumpsFallsAndLands) {
  animator->SetBool("OnGround", false);
  Step(10);
  EXPECT_EQ(animator->CurrentStateName(), "Airborne");
  // The character's driver holds "DoubleJump" for the one frame in which the air jump starts.
  animator->SetBool("DoubleJump", true);
  // Held for a single frame and then cleared, so the transition has to be taken within that frame.
  Step(1);
  animator->SetBool("DoubleJump", false);
  Step(9);
  EXPECT_EQ(animator->CurrentStateName(), "DoubleJump");
  Step(60);
  // OnGround is still false, so the end of the air jump leads to falling and not back to the
  // ground.
  EXPECT_EQ(animator->CurrentStateName(), "Fall");
  animator->SetBool("OnGround", true);
  Step(10);
  EXPECT_EQ(animator->CurrentStateName(), "Land");
  Step(40);
  EXPECT_EQ(animator->CurrentStateName(), "Grounded Directional");
}

TEST_F(HumanoidAnimatorTest, OneShotsStartedByNameReturnToTheGround) {
  for (const char* state : {"CustomAction", "GetUpFront", "GetUpBack"}) {
    SCOPED_TRACE(state);
    // Play enters the state directly, with no parameter set, so the return to the ground has to
    // come from the state's own way out once its clip has run.
    animator->Play(state);
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), state);
    Step(90);
    EXPECT_EQ(animator->CurrentStateName(), "Grounded Directional");
  }
}

}  // namespace
}  // namespace tumble::test
