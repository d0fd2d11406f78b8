// The keyboard and pad control source: its dead zone, its full-speed rule, its action start, its turn into
// the camera rig's frame, and the device it is bound to.

#include "game/characters/CharacterRigFixture.h"
#include "game/characters/ContollerContoller.h"
#include "game/characters/JoystickRig.h"

#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Math.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

/// What the source's device gives in one frame.
struct Feed {
  float h = 0.0f;
  float v = 0.0f;
  bool fire = false;  // "Fire2" goes down this frame
};

/// Hands each frame's feed to Input: the merged axes and "Fire2", as a pad's backend does.
class FeedBackend : public InputBackend {
public:
  // Stays set after a poll, so the same feed goes in again at each frame until a test replaces it.
  std::function<void(Input&)> next;
  void Poll(Input& input, double /*seconds*/) override {
    if (next) next(input);
  }
};

class ContollerContollerTest : public CharacterRigTest {
protected:
  // The base set-up runs first because it makes the character that the source is linked to here.
  // The source sits on an object of its own and reaches the character through userControl().
  void SetUp() override {
    CharacterRigTest::SetUp();
    engine.SetInputBackend(&backend);
    source = &engine.GetScene().CreateObject("PadController").AddComponent<ContollerContoller>();
    character->userControl(source);
  }
  // Makes the rig's action a CountingAction. Acts() casts to that type unchecked, so the two must
  // change together.
  ActionBase& AddAction(SceneObject& object) override { return object.AddComponent<CountingAction>(); }
  int Acts() const { return static_cast<CountingAction*>(action)->acts; }

  /// One frame with `feed` on the merged controls.
  void Play(const Feed& feed) {
    // Copies the feed, since the function stays in the backend after Play() returns and callers
    // pass temporaries.
    backend.next = [feed](Input& input) {
      input.SetAnalogAxis(Input::kAxisHorizontal, feed.h);
      input.SetAnalogAxis(Input::kAxisVertical, feed.v);
      // A frame without fire releases the button, so a later frame with fire is a new press: the
      // restart case relies on this in its third frame to press again in its fourth.
      feed.fire ? input.PressButton(Input::kButtonFire2) : input.ReleaseButton(Input::kButtonFire2);
    };
    Step();
  }

  FeedBackend backend;
  ContollerContoller* source = nullptr;
};

struct EdgeCase {
  std::string name;
  std::vector<Feed> frames;
  float rigYaw = 0.0f;  // degrees; NaN: no camera rig
  float intensity = 1.0f;
  glm::vec3 move{0.0f};  // after the last frame
  bool action = false;   // in the last frame
  // Counts over all the frames, while move and action are read after the last one alone.
  int acts = 0;
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class ContollerContollerEdges : public ContollerContollerTest, public ::testing::WithParamInterface<EdgeCase> {};

// One over the square root of two. The stick at (-0.7, 0.7) has length 0.99, and dividing by it
// gives components of 0.7071.
const float kDiagonal = 0.70710678f;

// The diagonal (0.07, 0.07) has length 0.099, inside the dead zone, and gives zero, while 0.11 on
// one axis is past it and gives a full 1. A yaw of 90 degrees takes forward (0, 0, 1) to (1, 0, 0)
// and right (1, 0, 0) to (0, 0, -1). In the restart case the stick points up in the last two
// frames, yet the move stays (1, 0, 0), because a running action holds the move it began with.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContollerContollerEdges,
    ::testing::Values(
        EdgeCase{"DiagonalUpLeftAtFullSpeed", {{-0.7f, 0.7f}}, NAN, 1.0f, {-kDiagonal, 0.0f, kDiagonal}},
        EdgeCase{"DeflectionOfLengthTenthIsZero", {{0.1f, 0.0f}}, NAN, 1.0f, {0.0f, 0.0f, 0.0f}},
        EdgeCase{"DeflectionDiagonalWithinDeadZoneIsZero", {{0.07f, 0.07f}}, NAN, 1.0f, {0.0f, 0.0f, 0.0f}},
        EdgeCase{"DeflectionJustPastDeadZoneIsFullSpeed", {{0.11f, 0.0f}}, NAN, 1.0f, {1.0f, 0.0f, 0.0f}},
        EdgeCase{"IntensityScalesTheUnitMove", {{0.0f, -0.3f}}, NAN, 0.5f, {0.0f, 0.0f, -0.5f}},
        EdgeCase{"UpFollowsTheTurnedRigForward", {{0.0f, 1.0f}}, 90.0f, 1.0f, {1.0f, 0.0f, 0.0f}},
        EdgeCase{"RightTurnsWithTheRig", {{1.0f, 0.0f}}, 90.0f, 1.0f, {0.0f, 0.0f, -1.0f}},
        EdgeCase{"Fire2WithZeroMoveDoesNothing", {{0.0f, 0.0f, true}}, NAN, 1.0f, {0.0f, 0.0f, 0.0f}, false, 0},
        EdgeCase{"Fire2WhileMovingActsOnce", {{1.0f, 0.0f}, {1.0f, 0.0f, true}}, NAN, 1.0f, {1.0f, 0.0f, 0.0f}, true, 1},
        EdgeCase{"Fire2DuringTheActionRestartsIt",
                 {{1.0f, 0.0f}, {1.0f, 0.0f, true}, {0.0f, 1.0f}, {0.0f, 1.0f, true}},
                 NAN,
                 1.0f,
                 {1.0f, 0.0f, 0.0f},
                 true,
                 2},
        EdgeCase{"TheActionKeepsItsMoveWhenTheStickLetsGo",
                 {{0.0f, 1.0f}, {0.0f, 1.0f, true}, {0.0f, 0.0f}},
                 NAN,
                 1.0f,
                 {0.0f, 0.0f, 1.0f},
                 false,
                 1}),
    [](const auto& test) { return test.param.name; });

TEST_P(ContollerContollerEdges, GivesTheMoveAndActionOfTheTable) {
  const EdgeCase& c = GetParam();
  // NaN is unequal even to itself, so this needs isnan() rather than a comparison. Rows without a
  // rig leave CamContainer as the source made it.
  if (!std::isnan(c.rigYaw)) {
    SceneObject& camContainer = engine.GetScene().CreateObject("CamContainer");
    camContainer.SetRotation(Euler(0.0f, c.rigYaw, 0.0f));
    source->CamContainer = &camContainer;
  }
  source->ControlIntensity = c.intensity;
  for (const Feed& feed : c.frames) Play(feed);
  ExpectVec(source->state.move, c.move, 1e-5f);
  EXPECT_EQ(source->state.action, c.action);
  EXPECT_EQ(Acts(), c.acts);
}

// SetUp() linked the source to the rig's character, which has an action. Linked again to a puppet
// without one, the source must give a zero move even with the stick at full right, and Fire2 must
// not reach the rig's action, whose count is read at the end.
TEST_F(ContollerContollerTest, WithoutAnActionItNeitherMovesNorActs) {
  auto& other = engine.GetScene().CreateObject("NoAction").AddComponent<CharacterPuppet>();
  other.userControl(source);
  Play({1.0f, 0.0f});
  Play({1.0f, 0.0f, true});
  ExpectVec(source->state.move, glm::vec3(0.0f));
  EXPECT_EQ(Acts(), 0);
}

// Bound to a keyboard half or a pad, the source reads that device alone: the other half's keys, another pad
// and the merged axes leave it standing.
struct DeviceCase {
  std::string name;
  InputDevice device;
  std::function<void(Input&)> press;
  glm::vec3 move{0.0f};
};

void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }

class ContollerContollerDevices : public ContollerContollerTest, public ::testing::WithParamInterface<DeviceCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ContollerContollerDevices,
    ::testing::Values(
        DeviceCase{"LeftHalfReadsW", InputDevice::KeyboardLeft(), [](Input& in) { in.KeyPressed(Key::W); },
                   {0.0f, 0.0f, 1.0f}},
        DeviceCase{"LeftHalfIgnoresTheArrows", InputDevice::KeyboardLeft(), [](Input& in) { in.KeyPressed(Key::Up); }},
        DeviceCase{"RightHalfReadsTheArrows", InputDevice::KeyboardRight(),
                   [](Input& in) { in.KeyPressed(Key::Left); }, {-1.0f, 0.0f, 0.0f}},
        DeviceCase{"RightHalfIgnoresD", InputDevice::KeyboardRight(), [](Input& in) { in.KeyPressed(Key::D); }},
        DeviceCase{"PadReadsItsOwnStick", InputDevice::Pad(3),
                   [](Input& in) {
                     in.PadConnected(3);
                     in.SetPadAxis(3, Input::kAxisVertical, -0.5f);
                   },
                   {0.0f, 0.0f, -1.0f}},
        DeviceCase{"PadIgnoresAnotherPad", InputDevice::Pad(3),
                   [](Input& in) {
                     in.PadConnected(3);
                     in.PadConnected(4);
                     // Full deflection on pad 4 while pad 3 rests: a source that mixed the pads
                     // would move.
                     in.SetPadAxis(4, Input::kAxisVertical, 1.0f);
                   }},
        DeviceCase{"PadIgnoresTheMergedAxes", InputDevice::Pad(3),
                   [](Input& in) {
                     in.PadConnected(3);
                     in.SetAnalogAxis(Input::kAxisHorizontal, 1.0f);
                   }},
        DeviceCase{"PadNotConnectedStands", InputDevice::Pad(9), [](Input& in) { in.KeyPressed(Key::W); }}),
    [](const auto& test) { return test.param.name; });

TEST_P(ContollerContollerDevices, SteersFromItsDeviceOnly) {
  const DeviceCase& c = GetParam();
  source->Device = c.device;
  // Lets the press go in at the first frame alone. Nothing is released afterwards, so the second
  // frame checks that a held key or stick still steers.
  bool once = true;
  backend.next = [&c, &once](Input& input) {
    if (once) c.press(input);
    once = false;
  };
  Step(2);
  ExpectVec(source->state.move, c.move);
}

}  // namespace
}  // namespace tumble::test
