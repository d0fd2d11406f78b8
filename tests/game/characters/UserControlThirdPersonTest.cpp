/*
 * Runs the keyboard source inside an Engine and reads back the control state it produces. A test
 * sets keys on the engine's Input, runs one frame, then checks the move, look point, crouch and
 * jump held in the source's state; the frame has to come between the two, because that is when the
 * state is refreshed. The last test puts the idle source through the same steps and expects the
 * keys to have no effect on it.
 */
#include "game/characters/CharacterRigFixture.h"

#include "engine/Math.h"

#include <glm/geometric.hpp>

#include <array>

namespace tumble::test {
namespace {

class KeyboardTest : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Places the player off the world origin, so a look point computed without the object's own
  // position would miss the expected values.
  Probe<UserControlThirdPerson>& MakeSource() {
    SceneObject& object = engine.GetScene().CreateObject("Player");
    object.SetPosition({1.0f, 0.0f, 2.0f});
    return object.AddComponent<Probe<UserControlThirdPerson>>();
  }
  Input& GetInput() { return engine.GetInput(); }

  Engine engine;
};

TEST_F(KeyboardTest, WalkFactorFollowsWalkByDefaultAndShift) {
  struct Case {
    const char* name;
    bool walkByDefault;
    bool shift;
    float factor;
  };
  constexpr std::array<Case, 4> cases{{
      {"runs by default", false, false, 1.0f},
      {"shift walks", false, true, 0.5f},
      {"walks by default", true, false, 0.5f},
      {"shift runs when walking by default", true, true, 1.0f},
  }};
  Probe<UserControlThirdPerson>& source = MakeSource();
  // D stays down through the whole table; only shift and the walkByDefault flag vary, so a change
  // in x comes from the walk factor alone.
  GetInput().KeyPressed(Key::D);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source.walkByDefault = c.walkByDefault;
    c.shift ? GetInput().KeyPressed(Key::LeftShift) : GetInput().KeyReleased(Key::LeftShift);
    engine.RunFrame(kFrame);
    // The factor is 1 when walkByDefault and shift are equal and 0.5 when they differ: shift
    // inverts the default instead of always slowing down.
    EXPECT_NEAR(source.state.move.x, c.factor, 1e-6f);
    EXPECT_NEAR(source.state.move.y, 0.0f, 1e-6f);
    EXPECT_NEAR(source.state.move.z, 0.0f, 1e-6f);
  }
}

TEST_F(KeyboardTest, CrouchAndJumpNeedTheirPermission) {
  struct Case {
    const char* name;
    bool allowed;
    bool held;
    bool expected;
  };
  constexpr std::array<Case, 3> cases{{
      {"held and allowed", true, true, true},
      {"held but not allowed", false, true, false},
      {"allowed but not held", true, false, false},
  }};
  Probe<UserControlThirdPerson>& source = MakeSource();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both permissions and both keys change together, so one expected value serves crouch and
    // jump.
    source.canCrouch = source.canJump = c.allowed;
    c.held ? GetInput().KeyPressed(Key::C) : GetInput().KeyReleased(Key::C);
    c.held ? GetInput().KeyPressed(Key::Space) : GetInput().KeyReleased(Key::Space);
    engine.RunFrame(kFrame);
    EXPECT_EQ(source.state.crouch, c.expected);
    EXPECT_EQ(source.state.jump, c.expected);
  }
}

TEST_F(KeyboardTest, NoCameraMovesAlongWorldAxesAtUnitLength) {
  Probe<UserControlThirdPerson>& source = MakeSource();
  GetInput().KeyPressed(Key::D);
  GetInput().KeyPressed(Key::W);
  engine.RunFrame(kFrame);
  EXPECT_EQ(source.Camera(), nullptr);
  // Two keys at once give (1, 0, 1), which is scaled to length 1, leaving about 0.707 on x and z;
  // without that, diagonals would be faster.
  const float half = std::sqrt(0.5f);
  EXPECT_NEAR(source.state.move.x, half, 1e-6f);
  EXPECT_NEAR(source.state.move.z, half, 1e-6f);
  EXPECT_NEAR(source.state.lookPos.z, 102.0f, 1e-4f);  // its position + world forward × 100

  GetInput().KeyReleased(Key::D);
  GetInput().KeyReleased(Key::W);
  engine.RunFrame(kFrame);
  // An exact comparison also catches a NaN, which normalising a zero vector could produce.
  EXPECT_EQ(source.state.move, glm::vec3(0.0f));
}

TEST_F(KeyboardTest, TiltedCameraGivesAFlatUnitMoveAndLooksAlongIt) {
  SceneObject& camera = engine.GetScene().CreateObject("Camera");
  // The source finds its camera by this tag; with no tagged object, Camera() stays null and the
  // world axes are used.
  camera.SetTag(std::string(UserControlThirdPerson::kMainCameraTag));
  camera.SetRotation(Euler(40.0f, 90.0f, 0.0f));  // pitched down, facing +x
  Probe<UserControlThirdPerson>& source = MakeSource();
  GetInput().KeyPressed(Key::W);
  engine.RunFrame(kFrame);
  ASSERT_EQ(source.Camera(), &camera);
  // Pitched down 40 degrees, the forward vector keeps only cos 40, about 0.77, on x. Expecting 1
  // shows that the move is flattened and then brought back to unit length.
  EXPECT_NEAR(source.state.move.x, 1.0f, 1e-5f);
  EXPECT_NEAR(source.state.move.y, 0.0f, 1e-5f);
  EXPECT_NEAR(source.state.move.z, 0.0f, 1e-5f);
  const glm::vec3 expectedLook = glm::vec3(1.0f, 0.0f, 2.0f) + camera.Forward() * 100.0f;
  EXPECT_NEAR(glm::distance(source.state.lookPos, expectedLook), 0.0f, 1e-3f);
  EXPECT_LT(camera.Forward().y, -0.5f);  // the look point really follows the tilt
}

TEST_F(KeyboardTest, IdleStandsStillWhateverTheKeysAndKeepsTheRest) {
  SceneObject& object = engine.GetScene().CreateObject("Idle");
  UserControlIdle& source = object.AddComponent<UserControlIdle>();
  // The flags all start true and the move is not zero, so a field the idle source clears can be
  // told from one it leaves alone.
  source.state = {{1.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 5.0f}, true, true, true};
  GetInput().KeyPressed(Key::W);
  engine.RunFrame(kFrame);
  EXPECT_EQ(source.state.move, glm::vec3(0.0f));
  EXPECT_FALSE(source.state.action);
  EXPECT_TRUE(source.state.crouch);
  EXPECT_TRUE(source.state.jump);
  EXPECT_EQ(source.state.lookPos, glm::vec3(3.0f, 4.0f, 5.0f));
}

}  // namespace
}  // namespace tumble::test
