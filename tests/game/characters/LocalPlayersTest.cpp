// Local players joining and leaving by their devices' "Join", and following their pads through hot-plug.

#include "game/characters/LocalPlayers.h"

#include "engine/Engine.h"
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr InputDevice kLeft = InputDevice::KeyboardLeft();
constexpr InputDevice kRight = InputDevice::KeyboardRight();

class LocalPlayersTest : public ::testing::Test {
protected:
  /// One frame in which `press` happens, read by the page (`leave`: a press again drops the player).
  void Frame(const std::function<void(Input&)>& press, bool leave = true) {
    input.BeginFrame();
    press(input);
    players.FollowDevices(input);
    players.ReadJoinPresses(input, leave);
  }
  /// Presses a keyboard key for one frame and lets go in the next.
  void Tap(Key key, bool leave = true) {
    Frame([key](Input& in) { in.KeyPressed(key); }, leave);
    Frame([key](Input& in) { in.KeyReleased(key); }, leave);
  }
  std::vector<InputDevice> Devices() const {
    std::vector<InputDevice> devices;
    for (const LocalPlayers::Player& player : players.Joined()) devices.push_back(player.device);
    return devices;
  }

  Engine engine;
  LocalPlayers players{engine};
  Input input;
};

TEST_F(LocalPlayersTest, TheEngineFindsIt) { EXPECT_EQ(LocalPlayers::Of(engine), &players); }

struct JoinCase {
  std::string name;
  std::vector<Key> taps;
  bool leaveOnPressAgain = true;
  std::vector<InputDevice> joined;
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.name; }

class LocalPlayersJoining : public LocalPlayersTest, public ::testing::WithParamInterface<JoinCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalPlayersJoining,
    ::testing::Values(JoinCase{"DashJoinsTheLeftHalf", {Key::Space}, true, {kLeft}},
                      JoinCase{"EitherDashKeyIsTheSameDevice", {Key::LeftShift, Key::Space}, true, {}},
                      JoinCase{"JoiningOrderIsKept", {Key::RightControl, Key::Space}, true, {kRight, kLeft}},
                      JoinCase{"PressingAgainLeaves", {Key::Space, Key::RightControl, Key::Space}, true, {kRight}},
                      JoinCase{"WithoutLeavingAPressAgainKeepsThePlayer", {Key::Space, Key::Space}, false, {kLeft}},
                      JoinCase{"EnterJoinsNoOne", {Key::Enter}, true, {}},
                      JoinCase{"SteeringKeysJoinNoOne", {Key::W, Key::Up}, true, {}}),
    [](const auto& test) { return test.param.name; });

TEST_P(LocalPlayersJoining, JoinsAndLeavesAsTheTableSays) {
  const JoinCase& c = GetParam();
  for (const Key key : c.taps) Tap(key, c.leaveOnPressAgain);
  EXPECT_EQ(Devices(), c.joined);
}

TEST_F(LocalPlayersTest, PressesOfOneFrameJoinInSlotOrderUpToFour) {
  Frame([](Input& in) {
    for (std::int32_t id : {5, 6, 7}) in.PadConnected(id);
    for (std::int32_t id : {7, 5, 6}) in.SetPadButton(id, Input::kButtonJoin, true);
    in.KeyPressed(Key::RightControl);
    in.KeyPressed(Key::Space);
  });
  EXPECT_EQ(Devices(), (std::vector<InputDevice>{kLeft, kRight, InputDevice::Pad(5), InputDevice::Pad(6)}));
  EXPECT_FALSE(players.Join(InputDevice::Pad(7)));
}

TEST_F(LocalPlayersTest, LeavingMovesTheLaterPlayersUp) {
  ASSERT_TRUE(players.Join(kLeft));
  ASSERT_TRUE(players.Join(kRight));
  ASSERT_TRUE(players.Join(InputDevice::Pad(2)));
  EXPECT_TRUE(players.Leave(kRight));
  EXPECT_EQ(Devices(), (std::vector<InputDevice>{kLeft, InputDevice::Pad(2)}));
  EXPECT_FALSE(players.Leave(kRight));
  EXPECT_FALSE(players.Join(InputDevice{}));
}

// SDL gives a pad plugged in again a new instance id: the player who lost theirs takes the next pad plugged
// in, not one that was lying there already.
TEST_F(LocalPlayersTest, APlayerWhosePadWentTakesTheNextPadPluggedIn) {
  Frame([](Input& in) {
    in.PadConnected(1);
    in.PadConnected(2);
    in.SetPadButton(1, Input::kButtonJoin, true);
  });
  ASSERT_EQ(Devices(), std::vector<InputDevice>{InputDevice::Pad(1)});

  Frame([](Input& in) { in.PadDisconnected(1); });
  ASSERT_EQ(players.Count(), 1u);
  EXPECT_TRUE(players.Joined()[0].padLost);
  EXPECT_EQ(Devices(), std::vector<InputDevice>{InputDevice::Pad(1)});  // pad 2 lay there: not taken

  Frame([](Input& in) { in.PadConnected(3); });
  EXPECT_FALSE(players.Joined()[0].padLost);
  EXPECT_EQ(Devices(), std::vector<InputDevice>{InputDevice::Pad(3)});
}

}  // namespace
}  // namespace tumble::test
