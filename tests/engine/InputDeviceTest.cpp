// Each device's own controls: the keyboard halves never read each other's keys, pads are told apart by
// instance id, and the merged controls still see everything.

#include "engine/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

// What one device is expected to read after a case's input. The defaults stand for a device at
// rest, so {kRight} alone says that the right half notices nothing.
struct Reading {
  InputDevice device;
  float h = 0.0f;
  float v = 0.0f;
  // Checked against kButtonFire2, and `join` against kButtonJoin, both as down edges in the frame
  // of the press.
  bool dash = false;
  bool join = false;
};

// One row of the table: `act` feeds the input, `expected` lists the devices to read afterwards. A
// device left out of the list is not checked.
struct RoutingCase {
  std::string name;
  std::function<void(Input&)> act;
  std::vector<Reading> expected;
  // The axes read without naming a device. They are compared in each case, so a row that leaves
  // them out expects zero.
  float mergedH = 0.0f;
  float mergedV = 0.0f;
};

// GoogleTest finds this by argument lookup and prints the name in place of the object's bytes.
void PrintTo(const RoutingCase& c, std::ostream* out) { *out << c.name; }

class InputDeviceRouting : public ::testing::TestWithParam<RoutingCase> {};

constexpr InputDevice kLeft = InputDevice::KeyboardLeft();
constexpr InputDevice kRight = InputDevice::KeyboardRight();

INSTANTIATE_TEST_SUITE_P(
    Cases, InputDeviceRouting,
    ::testing::Values(
        RoutingCase{"WAndDAreTheLeftHalfs",
                    [](Input& in) {
                      // W gives the vertical +1 and D the horizontal +1. The arrow half has to
                      // stay at zero although both halves are on one keyboard.
                      in.KeyPressed(Key::W);
                      in.KeyPressed(Key::D);
                    },
                    {{kLeft, 1.0f, 1.0f}, {kRight, 0.0f, 0.0f}},
                    1.0f,
                    1.0f},
        RoutingCase{"ArrowsAreTheRightHalfs", [](Input& in) { in.KeyPressed(Key::Down); },
                    {{kLeft, 0.0f, 0.0f}, {kRight, 0.0f, -1.0f}}, 0.0f, -1.0f},
        RoutingCase{"SpaceDashesAndJoinsTheLeftHalf", [](Input& in) { in.KeyPressed(Key::Space); },
                    {{kLeft, 0.0f, 0.0f, true, true}, {kRight}}},
        RoutingCase{"LeftShiftDashesAndJoinsTheLeftHalf", [](Input& in) { in.KeyPressed(Key::LeftShift); },
                    {{kLeft, 0.0f, 0.0f, true, true}, {kRight}}},
        RoutingCase{"RightCtrlDashesAndJoinsTheRightHalf", [](Input& in) { in.KeyPressed(Key::RightControl); },
                    {{kLeft}, {kRight, 0.0f, 0.0f, true, true}}},
        RoutingCase{"EnterDashesTheRightHalfButJoinsNoOne", [](Input& in) { in.KeyPressed(Key::Enter); },
                    {{kLeft}, {kRight, 0.0f, 0.0f, true, false}}},
        RoutingCase{"PadsKeepTheirOwnSticksAndButtons",
                    [](Input& in) {
                      in.PadConnected(7);
                      in.PadConnected(8);
                      // One pad gets a stick and the other a button, so a mix-up of the two ids
                      // would show in both readings.
                      in.SetPadAxis(7, Input::kAxisHorizontal, -0.4f);
                      in.SetPadButton(8, Input::kButtonJoin, true);
                    },
                    {{InputDevice::Pad(7), -0.4f, 0.0f}, {InputDevice::Pad(8), 0.0f, 0.0f, false, true}, {kLeft}, {kRight}}},
        RoutingCase{"AnUnpluggedPadReadsNothing",
                    [](Input& in) {
                      in.PadConnected(7);
                      in.SetPadAxis(7, Input::kAxisVertical, 1.0f);
                      in.SetPadButton(7, Input::kButtonFire2, true);
                      // The stick and button are still held when the pad goes, so any state left
                      // behind would show.
                      in.PadDisconnected(7);
                    },
                    {{InputDevice::Pad(7)}}}),
    [](const auto& test) { return test.param.name; });

TEST_P(InputDeviceRouting, EachDeviceReadsOnlyItsOwnControls) {
  const RoutingCase& c = GetParam();
  Input input;
  // Opens the frame before the input arrives, so that the presses count as down edges of this
  // frame.
  input.BeginFrame();
  c.act(input);
  for (const Reading& r : c.expected) {
    // The loop reads several devices with the same lines; this tells which one failed.
    SCOPED_TRACE(testing::Message() << "device kind " << static_cast<int>(r.device.kind) << " pad " << r.device.pad);
    EXPECT_FLOAT_EQ(input.GetDeviceAxis(r.device, Input::kAxisHorizontal), r.h);
    EXPECT_FLOAT_EQ(input.GetDeviceAxis(r.device, Input::kAxisVertical), r.v);
    EXPECT_EQ(input.GetDeviceButtonDown(r.device, Input::kButtonFire2), r.dash);
    EXPECT_EQ(input.GetDeviceButtonDown(r.device, Input::kButtonJoin), r.join);
  }
  EXPECT_FLOAT_EQ(input.GetAxis(Input::kAxisHorizontal), c.mergedH);
  EXPECT_FLOAT_EQ(input.GetAxis(Input::kAxisVertical), c.mergedV);
}

TEST(InputDevices, PadsTakeFreeSlotsInOrderAndAFifthIsRefused) {
  Input input;
  // Five pads for four places. Ids starting at 10 can't be mistaken for slot numbers.
  for (std::int32_t id : {10, 11, 12, 13, 14}) input.PadConnected(id);
  EXPECT_EQ(input.DeviceAt(0), InputDevice::KeyboardLeft());
  EXPECT_EQ(input.DeviceAt(1), InputDevice::KeyboardRight());
  for (std::size_t slot = 2; slot < Input::kDeviceSlots; ++slot) {
    // Slots 0 and 1 are the keyboard halves, so slot 2 holds pad 10, slot 3 pad 11, and so on: id
    // = 8 + slot.
    EXPECT_EQ(input.DeviceAt(slot), InputDevice::Pad(static_cast<std::int32_t>(8 + slot)));
  }
  EXPECT_FALSE(input.DeviceConnected(InputDevice::Pad(14)));
  input.PadDisconnected(11);
  // The test connects the refused pad again once a slot is free. It takes the gap in the middle,
  // and the other pads keep their slots.
  input.PadConnected(14);
  EXPECT_EQ(input.DeviceAt(3), InputDevice::Pad(14));  // into the slot 11 left
  EXPECT_FALSE(input.DeviceConnected(InputDevice::Pad(11)));
}

TEST(InputDevices, APadButtonShowsItsDownEdgeForOneFrame) {
  Input input;
  input.PadConnected(1);
  input.BeginFrame();
  input.SetPadButton(1, Input::kButtonFire2, true);
  EXPECT_TRUE(input.GetDeviceButtonDown(InputDevice::Pad(1), Input::kButtonFire2));
  // A new frame with no new event: the button is still held, so the edge must go while the held
  // state stays.
  input.BeginFrame();
  EXPECT_FALSE(input.GetDeviceButtonDown(InputDevice::Pad(1), Input::kButtonFire2));
  EXPECT_TRUE(input.GetDeviceButton(InputDevice::Pad(1), Input::kButtonFire2));
}

TEST(InputDevices, EnterPressesStartAndSubmit) {
  Input input;
  input.BeginFrame();
  input.KeyPressed(Key::Enter);
  // One key sets two merged buttons at once, though in the table above it joins no one.
  EXPECT_TRUE(input.GetButtonDown(Input::kButtonStart));
  EXPECT_TRUE(input.GetButtonDown(Input::kButtonSubmit));
}

}  // namespace
}  // namespace tumble::test
