/*
 * Checks the animator controller that chicks share, first as data and then at work. The data test
 * compares its parameters, states and transitions with the names and defaults expected by the
 * character driver. The ChickAnimatorTest cases attach the controller to a skeleton with root
 * motion on, set parameters as a driver would, step frames, and look at the movement of the model
 * or the state that results.
 */
#include "content/chicks/ChickController.h"

#include "content/chicks/ChickSkeleton.h"

#include "animation/AnimationFixture.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <array>

namespace tumble::test {
namespace {

using Type = AnimatorController::ParameterType;

TEST(ChickControllerTest, HasEveryNameTheCharacterDriverWrites) {
  const auto& controller = SharedChickController();
  ASSERT_NE(controller, nullptr);
  // Two calls must give the same object, not merely equal ones.
  EXPECT_EQ(controller.get(), SharedChickController().get()) << "one per process";
  const struct {
    const char* name;
    Type type;
    float defaultValue;
  } parameters[] = {{"Forward", Type::Float, 0.0f},   {"Right", Type::Float, 0.0f},
                    {"Turn", Type::Float, 0.0f},      {"OnGround", Type::Bool, 1.0f},
                    {"IsStrafing", Type::Bool, 0.0f}, {"DoubleJump", Type::Bool, 0.0f},
                    {"Action", Type::Trigger, 0.0f}};
  for (const auto& p : parameters) {
    SCOPED_TRACE(p.name);
    const int index = controller->FindParameter(p.name);
    // Stops here on a negative index, which the casts below would turn into a huge one.
    ASSERT_GE(index, 0);
    EXPECT_EQ(controller->Parameters()[static_cast<std::size_t>(index)].type, p.type);
    EXPECT_EQ(controller->Parameters()[static_cast<std::size_t>(index)].defaultValue, p.defaultValue);
  }
  for (const char* state : {"Grounded Directional", "Grounded Strafe", "Airborne"}) {
    EXPECT_GE(controller->FindState(state), 0) << state;
  }
  EXPECT_EQ(controller->DefaultState(), controller->FindState("Grounded Directional"));
  for (const auto& transition : controller->Transitions()) EXPECT_TRUE(transition.usable);
}

class ChickAnimatorTest : public AnimationFixture {
protected:
  void SetUp() override {
    model = &GetScene().CreateObject("Model");
    // The bones are built before the animator is added, so they are there for it to drive.
    BuildChickSkeleton(*model, ChickProportions{});
    animator = &model->AddComponent<Animator>(SharedChickController());
    animator->SetApplyRootMotion(true);
    Step();
  }

  /// Metres per second the root moves over `seconds`.
  glm::vec3 Velocity(float seconds) {
    const glm::vec3 start = model->Position();
    const int frames = static_cast<int>(seconds / kFrame);
    Step(frames);
    // The frame count is cut to a whole number, so the distance is divided by the time really
    // stepped. If 1.6 / kFrame came to 95.99, 95 frames would run and the divisor would be 95 *
    // kFrame. A span shorter than one frame would divide by zero.
    return (model->Position() - start) / (static_cast<float>(frames) * kFrame);
  }

  SceneObject* model = nullptr;
  Animator* animator = nullptr;
};

TEST_F(ChickAnimatorTest, ForwardMovesTheRootAtItsShareOfTheHopSpeed) {
  for (const float forward : {0.0f, 0.3f, 0.8f, 1.0f}) {
    SCOPED_TRACE(forward);
    animator->SetFloat("Forward", forward);
    // Lets the new value take effect before the measurement starts.
    Step(5);
    const glm::vec3 velocity = Velocity(1.6f);
    // Speed must follow the parameter in proportion: 0.3 gives 0.3 of the hop speed, and 0 gives a
    // standstill.
    EXPECT_NEAR(velocity.z, forward * kChickHopSpeed, 0.005f);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
  }
}

TEST_F(ChickAnimatorTest, OnGroundAndIsStrafingPickTheStateAndTheOtherNamesChangeNothing) {
  LogCapture log;
  struct Step {
    const char* name;
    void (*change)(Animator&);
    const char* state;
  };
  // The rows build on each other and can't be reordered: IsStrafing, once set, stays set for the
  // last two, which is why the final landing ends in another state than the first.
  const std::array<Step, 6> steps{{
      {"action and double jump are ignored",
       [](Animator& a) {
         a.SetTrigger("Action");
         a.SetBool("DoubleJump", true);
         a.SetFloat("Right", 1.0f);
         a.SetFloat("Turn", -1.0f);
       },
       "Grounded Directional"},
      {"leaving the ground", [](Animator& a) { a.SetBool("OnGround", false); }, "Airborne"},
      {"landing", [](Animator& a) { a.SetBool("OnGround", true); }, "Grounded Directional"},
      {"strafing", [](Animator& a) { a.SetBool("IsStrafing", true); }, "Grounded Strafe"},
      {"leaving the ground while strafing", [](Animator& a) { a.SetBool("OnGround", false); }, "Airborne"},
      // Landing goes through the directional blend and on into strafing.
      {"landing while strafing", [](Animator& a) { a.SetBool("OnGround", true); }, "Grounded Strafe"},
  }};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(*animator);
    // The local struct Step hides the fixture's method of that name, hence the qualified call.
    // Thirty frames give a chain of transitions time to finish.
    AnimationFixture::Step(30);
    EXPECT_EQ(animator->CurrentStateName(), step.state);
    EXPECT_FALSE(animator->IsInTransition());
  }
  // Whatever was logged counts as a failure, so a warning about an unknown parameter name would
  // show up here.
  for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace tumble::test
