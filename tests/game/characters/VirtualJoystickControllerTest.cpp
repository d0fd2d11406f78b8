/*
 * Checks how touches become a move for the floating joystick, with the drag directions also run on
 * the variant with an action. Touches are scripted ahead at frame times from At(), then the engine
 * is stepped and the joystick's state is read for each frame. The touch-down point becomes the
 * centre, and the offset from it gives the direction, while ControlIntensity alone gives the
 * speed. A camera rig, when set, turns that direction about the up axis.
 */
#include "game/characters/JoystickRig.h"

#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

using Floating = JoystickProbe<VirtualJoystickController>;
using FloatingJoystickTest = JoystickRig;

// Before any touch the centre is at half the width and 30 % of the height: 1000 by 500 pixels
// gives (500, 150).
TEST_F(FloatingJoystickTest, RestsAtTheMiddleThirtyPercentUpUntilATouchMovesTheCentre) {
  // Has to come before the first frame, since the joystick takes its resting centre from the
  // screen size when it is first activated.
  engine.GetInput().SetScreenSize({1000, 500});
  Floating& joystick = MakeJoystick<VirtualJoystickController>();
  // Scheduled for the second frame, so the first Step shows the resting centre untouched.
  script.Press(At(2), {100.0f, 80.0f});
  Step();
  ExpectVec(joystick.GetOriginPoint(), {500.0f, 150.0f, 0.0f}, 1e-3f);
  EXPECT_FALSE(joystick.PrevButtonDown());
  EXPECT_EQ(joystick.state.move, glm::vec3(0.0f));
  Step();
  ExpectVec(joystick.GetOriginPoint(), {100.0f, 80.0f, 0.0f}, 1e-3f);
  EXPECT_TRUE(joystick.PrevButtonDown());
  EXPECT_EQ(joystick.state.move, glm::vec3(0.0f));
}

// One drag, read while the finger is held away from the centre; both joysticks share this.
struct DragCase {
  const char* name;
  glm::vec2 offset;                // pixels from the touch-down point
  std::optional<float> rigYaw;     // degrees about up; none: no camera rig
  float intensity;
  glm::vec3 move;                  // expected
};

// GoogleTest prints a failing parameter through this operator, so the report shows the case name
// and not raw bytes.
std::ostream& operator<<(std::ostream& out, const DragCase& c) { return out << c.name; }

const float kHalf = std::sqrt(0.5f);

// Combines the rig with a parameter, so one table of drags runs against both joystick types.
class DragDirectionTest : public JoystickRig, public ::testing::WithParamInterface<DragCase> {
protected:
  template <class Joystick>
  void Check() {
    // Press in frame 1, drag in frame 2, hold in frame 3. The third frame shows that a finger held
    // still goes on steering, because the offset is measured from the centre and not from the
    // previous frame.
    const DragCase& c = GetParam();
    auto& joystick = MakeJoystick<Joystick>();
    joystick.ControlIntensity = c.intensity;
    if (c.rigYaw) joystick.CamContainer = &MakeCameraRig(*c.rigYaw);
    const glm::vec2 down{600.0f, 250.0f};
    script.Press(At(1), down).Move(At(2), down + c.offset);
    const std::vector<Frame> frames = Record(joystick, 3);
    EXPECT_EQ(frames[0].move, glm::vec3(0.0f)) << "the touch-down frame keeps the move it had";
    for (int i = 1; i < 3; ++i) ExpectVec(frames[static_cast<std::size_t>(i)].move, c.move);
    // Dir() is the raw offset in pixels, with screen y on z; neither the rig's yaw nor the
    // intensity is applied to it. For the drag (0, 40) with the rig at 90 degrees it stays (0, 0,
    // 40), while the move is (1, 0, 0).
    ExpectVec(joystick.Dir(), {c.offset.x, 0.0f, c.offset.y});
  }
};

TEST_P(DragDirectionTest, Floating) { Check<VirtualJoystickController>(); }
TEST_P(DragDirectionTest, WithAction) { Check<VirtualJoystickControllerWithAction>(); }

INSTANTIATE_TEST_SUITE_P(
    Drags, DragDirectionTest,
    ::testing::Values(DragCase{"up along world forward", {0.0f, 120.0f}, std::nullopt, 1.0f, {0.0f, 0.0f, 1.0f}},
                      DragCase{"right along world right", {90.0f, 0.0f}, std::nullopt, 1.0f, {1.0f, 0.0f, 0.0f}},
                      DragCase{"down-left", {-50.0f, -50.0f}, std::nullopt, 1.0f, {-kHalf, 0.0f, -kHalf}},
                      DragCase{"two pixels at full intensity", {2.0f, 0.0f}, std::nullopt, 0.6f, {0.6f, 0.0f, 0.0f}},
                      DragCase{"two hundred pixels, same speed", {200.0f, 0.0f}, std::nullopt, 0.6f,
                               {0.6f, 0.0f, 0.0f}},
                      DragCase{"up with the rig turned 90", {0.0f, 40.0f}, 90.0f, 1.0f, {1.0f, 0.0f, 0.0f}},
                      DragCase{"right with the rig turned 90", {40.0f, 0.0f}, 90.0f, 0.5f, {0.0f, 0.0f, -0.5f}},
                      DragCase{"left with the rig turned 90", {-40.0f, 0.0f}, 90.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
                      DragCase{"down with the rig turned 90", {0.0f, -40.0f}, 90.0f, 1.0f, {-1.0f, 0.0f, 0.0f}},
                      DragCase{"up-right with the rig turned -45", {30.0f, 30.0f}, -45.0f, 1.0f,
                               {0.0f, 0.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<DragCase>& param) {
      std::string name = param.param.name;
      const auto notAlphanumeric = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) == 0; };
      // GoogleTest accepts only letters, digits and underscores in parameter names, and they must
      // be unique within the suite. "down-left" becomes "down_left"; two names that differ only in
      // punctuation would collide.
      std::replace_if(name.begin(), name.end(), notAlphanumeric, '_');
      return name;
    });

// Each entry in moves is the expected state after one frame, so its length also sets how many
// frames are recorded. A touch-down frame shows no move here, since its offset from the new centre
// is zero.
TEST_F(FloatingJoystickTest, TouchSequencesFrameByFrame) {
  const glm::vec3 up{0.0f, 0.0f, 1.0f};
  const glm::vec3 right{1.0f, 0.0f, 0.0f};
  const glm::vec3 still{0.0f};
  const glm::vec2 a{300.0f, 200.0f};
  const glm::vec2 b{900.0f, 500.0f};
  struct Case {
    const char* name;
    std::function<void(ScriptedInput&)> script;  // times from At(), read when the case starts
    std::vector<glm::vec3> moves;  // one per frame from the next one
  };
  const std::vector<Case> cases{
      {"a tap on one spot moves nothing",
       [&](ScriptedInput& s) { s.Tap(At(1), a); },
       {still, still, still}},
      {"lifting the finger stops at once",
       [&](ScriptedInput& s) {
         s.Press(At(1), a).Move(At(2), a + glm::vec2(0.0f, 60.0f)).Release(At(4), a + glm::vec2(0.0f, 60.0f));
       },
       {still, up, up, still, still}},
      {"back on the centre stands still while held",
       [&](ScriptedInput& s) {
         // Returning to the centre in frame 3 gives a zero offset, so the move stops two frames
         // before the finger lifts.
         s.Press(At(1), a).Move(At(2), a + glm::vec2(0.0f, 60.0f)).Move(At(3), a).Release(At(5), a);
       },
       {still, up, still, still, still}},
      {"a new touch is a new centre",
       [&](ScriptedInput& s) {
         // The second press lands far from the first. If the old centre survived, frames 4 and 5
         // would show a move from a towards b; they stay still, and only the 25 pixel drag in
         // frame 6 steers right.
         s.Press(At(1), a).Move(At(2), a + glm::vec2(0.0f, 60.0f)).Release(At(3), a);
         s.Press(At(4), b).Move(At(6), b + glm::vec2(25.0f, 0.0f));
       },
       {still, up, still, still, still, right}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floating& joystick = MakeJoystick<VirtualJoystickController>();
    // Run here and not while the table is built, because At() counts from the current frame, which
    // moves on with each case.
    c.script(script);
    const std::vector<Frame> frames = Record(joystick, static_cast<int>(c.moves.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(i + 1);
      ExpectVec(frames[i].move, c.moves[i]);
    }
    // Removes this case's joystick, so that only the next one answers to the shared script.
    joystick.Object().Destroy();
    script.Release(At(1), b);  // no touch left over for the next case
    Step(2);
  }
}

}  // namespace
}  // namespace tumble::test
