/*
 * Runs a spawned humanoid frame by frame and reads back the parameters, states and playback speed
 * its Animator ends up with. The tests call Spawn first, then write control->state or the
 * character's own fields, step, and compare. Some write animState directly, to isolate what the
 * driver copies from what the character computes. The last test does without the fixture and
 * builds a model with no character above it.
 */
#include "HumanoidCharacterFixture.h"

#include "engine/Log.h"
#include "engine/Math.h"

#include <array>

namespace tumble::test {
namespace {

TEST_F(HumanoidCharacterTest, DriverWritesTheAnimationStateAndNothingWhilePaused) {
  Spawn();
  // A reference, so later reads see what the latest frame left there and writes reach the driver.
  CharacterThirdPerson::AnimState& state = character->animState;
  control->state.move = {0.0f, 0.0f, 0.7f};
  Step(60);
  EXPECT_NEAR(Model().GetFloat("Forward"), state.moveDirection.z, 1e-6f);
  EXPECT_NEAR(state.moveDirection.z, 0.7f, 0.01f);
  EXPECT_TRUE(Model().GetBool("OnGround"));
  EXPECT_FALSE(Model().GetBool("IsStrafing"));

  engine.GetTime().SetTimeScale(0.0f);
  control->state.move = glm::vec3(0.0f);
  // Differs from the 0.7 already in the Animator, so a write during the pause would show up as
  // Forward dropping to 0.1.
  state.moveDirection = {0.3f, 0.0f, 0.1f};
  const float turn = Model().GetFloat("Turn");
  Step(5);
  EXPECT_NEAR(Model().GetFloat("Forward"), 0.7f, 0.01f) << "a paused frame writes nothing";
  EXPECT_EQ(Model().GetFloat("Turn"), turn);
}

TEST_F(HumanoidCharacterTest, TurnIsLeftAloneUnderAControllerThatReadsNoneAndCountedAfreshUnderOneThatDoes) {
  Spawn();
  const std::shared_ptr<const AnimatorController> turning = Model().Controller();
  auto still = std::make_shared<AnimatorController>("Still");
  // The parameters exist here too, Turn included, but the single state added below makes no use of
  // it.
  AddCharacterAnimationParameters(*still);
  still->AddState("Grounded Directional", turning->Clips()[0]);

  control->state.move = {1.0f, 0.0f, 0.0f};  // a quarter turn to the right, then running that way
  Step(10);
  EXPECT_GT(Model().GetFloat("Turn"), 0.1f) << "the game's controller reads the turn";
  Model().SetController(still);
  Step(60);
  EXPECT_EQ(Model().GetFloat("Turn"), 0.0f) << "a controller that reads no turn keeps its default";

  // Back under a controller that reads it, standing: the turn made meanwhile is not counted in a lump.
  control->state.move = glm::vec3(0.0f);
  // Looking straight ahead asks for no new turn, so a Turn away from zero could only come from the
  // frames spent under the other controller.
  control->state.lookPos = Body().Position() + Body().Forward();
  Model().SetController(turning);
  Step(2);
  EXPECT_NEAR(Model().GetFloat("Turn"), 0.0f, 0.01f);
}

TEST_F(HumanoidCharacterTest, DriverSetsActionEveryFrameAndForwardsDoubleJumpOnlyWhenEnabled) {
  Spawn();
  CharacterThirdPerson::AnimState& state = character->animState;
  control->state.action = true;
  Step();
  EXPECT_TRUE(Model().CurrentStateName() == "Action" || Model().NextStateName() == "Action");
  Step();  // in the action no transition takes the trigger, so a second frame leaves it set
  EXPECT_TRUE(Model().GetTrigger("Action"));
  control->state.action = false;
  // The trigger is still set from before; clearing it by hand means the next frame shows whether
  // the driver sets it without the action.
  Model().ResetTrigger("Action");
  Step();
  EXPECT_FALSE(Model().GetTrigger("Action"));

  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "double jump on" : "double jump off");
    character->doubleJumpEnabled = enabled;
    // Starts both passes from false, so a true afterwards must have been written in this one
    // frame.
    Model().SetBool("DoubleJump", false);
    state.doubleJump = true;
    engine.RunFrame(kFrame);
    EXPECT_EQ(Model().GetBool("DoubleJump"), enabled);
    EXPECT_FALSE(state.doubleJump) << "cleared after every frame";
  }
}

TEST_F(HumanoidCharacterTest, PlaybackSpeedIsTheMultiplierOnlyWhenGroundedAndMovingForward) {
  struct Case {
    const char* name;
    glm::vec3 move;
    std::uint32_t groundLayers;
    float expected;
  };
  Spawn();
  auto* driver = parts->Model()->GetComponent<CharacterAnimationThirdPerson>();
  driver->animSpeedMultiplier = 1.5f;
  // Kept because the airborne case overwrites the mask with 0, which leaves the ground check
  // nothing to hit. That case moves just like the running one, so only the ground differs.
  const std::uint32_t ground = character->groundLayers;
  for (const Case& c : std::array<Case, 3>{{{"running", {0.0f, 0.0f, 1.0f}, ground, 1.5f},
                                            {"standing", {0.0f, 0.0f, 0.0f}, ground, 1.0f},
                                            {"in the air", {0.0f, 0.0f, 1.0f}, 0u, 1.0f}}}) {
    SCOPED_TRACE(c.name);
    control->state.move = c.move;
    character->groundLayers = c.groundLayers;
    // A second of frames lets the movement settle before the speed is compared exactly.
    Step(60);
    EXPECT_EQ(Model().Speed(), c.expected);
  }
}

TEST(CharacterAnimationDriver, WarnsOnceWhenItsModelIsNotUnderACharacter) {
  Engine engine;
  LogCapture log;
  SceneObject& loose = engine.GetScene().CreateObject("Loose");
  SceneObject& model = engine.GetScene().CreateObject("Model", &loose);
  model.AddComponent<Animator>();
  model.AddComponent<CharacterAnimationThirdPerson>();
  for (int frame = 0; frame < 3; ++frame) engine.RunFrame(1.0f / 60.0f);
  int warnings = 0;
  for (const LogLine& line : log.Lines()) {
    // Matching the whole text keeps other log lines out of the count; three frames would give
    // three if the warning repeated.
    if (line.text == "Animation controllers should be parented to character controllers!") ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace tumble::test
