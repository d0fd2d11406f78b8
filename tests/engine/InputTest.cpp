/*
 * Feeds an Input the events a backend would send and checks what game code reads back. One table
 * of frames is replayed against four controls through function pointers, so pointer, key and
 * button have to obey the same edge rules. Order matters inside a frame: BeginFrame drops the
 * previous edges, then events arrive, then down, held and up are read. The other tests build their
 * own Input too, and cover buttons with two holders, axis sums, rejected names, pointer position,
 * screen size, releasing everything and the pad list.
 */
#include "engine/Input.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace tumble {
namespace {

enum class Edge { Press, Release };

// The three flags are what is read after all events of the frame, not after each one. Down and up
// are edges and can both be true, while held is the level the last event left.
struct FrameStep {
  std::vector<Edge> events;  // fed between BeginFrame and the reads
  bool down = false;
  bool held = false;
  bool up = false;
};

// The frames run in order on one Input, so what a frame expects depends on the level left by the
// frames before it.
struct EdgeCase {
  const char* name;
  std::vector<FrameStep> frames;
};

// Built on the first call and then shared, so the returned reference stays valid for the whole
// run.
const std::vector<EdgeCase>& EdgeCases() {
  using enum Edge;
  // Each frame reads as events, down, held, up. In the second frame of ReleaseThenPressInOneFrame
  // the control starts held: the release gives an up edge, the press a down edge, and it ends
  // held, so all three are true. A press while already held changes no level and gives no down
  // edge.
  static const std::vector<EdgeCase> cases{
      {"PressHoldRelease",
       {{{Press}, true, true, false},
        {{}, false, true, false},
        {{}, false, true, false},
        {{Release}, false, false, true},
        {{}, false, false, false}}},
      {"TapWithinOneFrame", {{{Press, Release}, true, false, true}, {{}, false, false, false}}},
      {"ReleaseThenPressInOneFrame",
       {{{Press}, true, true, false}, {{Release, Press}, true, true, true}, {{}, false, true, false}}},
      {"RepeatedPressWhileHeld",
       {{{Press}, true, true, false}, {{Press}, false, true, false}, {{Press, Press}, false, true, false}}},
      {"ReleaseWhileUp", {{{Release}, false, false, false}, {{Release, Release}, false, false, false}}},
      {"DoubleReleaseGivesOneUp",
       {{{Press}, true, true, false}, {{Release, Release}, false, false, true}, {{}, false, false, false}}},
      {"TwoTapsInOneFrame", {{{Press, Release, Press, Release}, true, false, true}, {{}, false, false, false}}},
  };
  return cases;
}

// One way of driving a control from the backend side and reading it back.
struct ControlCase {
  // Also used as the suffix of the generated test name, so it has to be unique and made of letters
  // and digits.
  const char* name;
  // Plain function pointers take only lambdas without captures, so a control cannot carry state
  // from one Input to the next.
  void (*feed)(Input&, Edge);
  bool (*down)(const Input&);
  bool (*held)(const Input&);
  bool (*up)(const Input&);
};

// ButtonFromBoundKey feeds a key but reads a button, which covers the binding from Space to
// "Jump". The plain Key control uses Q, which drives no button.
const ControlCase kControls[] = {
    {"Pointer",
     [](Input& in, Edge e) { e == Edge::Press ? in.PointerPressed({1.0f, 2.0f}) : in.PointerReleased({1.0f, 2.0f}); },
     [](const Input& in) { return in.PointerDown(); }, [](const Input& in) { return in.PointerHeld(); },
     [](const Input& in) { return in.PointerUp(); }},
    {"Key", [](Input& in, Edge e) { e == Edge::Press ? in.KeyPressed(Key::Q) : in.KeyReleased(Key::Q); },
     [](const Input& in) { return in.GetKeyDown(Key::Q); }, [](const Input& in) { return in.GetKey(Key::Q); },
     [](const Input& in) { return in.GetKeyUp(Key::Q); }},
    {"ButtonFromBoundKey",
     [](Input& in, Edge e) { e == Edge::Press ? in.KeyPressed(Key::Space) : in.KeyReleased(Key::Space); },
     [](const Input& in) { return in.GetButtonDown("Jump"); }, [](const Input& in) { return in.GetButton("Jump"); },
     [](const Input& in) { return in.GetButtonUp("Jump"); }},
    {"ButtonPressedDirectly",
     [](Input& in, Edge e) { e == Edge::Press ? in.PressButton("Fire2") : in.ReleaseButton("Fire2"); },
     [](const Input& in) { return in.GetButtonDown("Fire2"); },
     [](const Input& in) { return in.GetButton("Fire2"); }, [](const Input& in) { return in.GetButtonUp("Fire2"); }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ControlCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const ControlCase& control, std::ostream* out) { *out << control.name; }

class InputEdgeTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(InputEdgeTest, FollowsTheEdgeTable) {
  const ControlCase& control = GetParam();
  for (const EdgeCase& edgeCase : EdgeCases()) {
    SCOPED_TRACE(edgeCase.name);
    // New for each case, but kept for all frames of that case, because the levels must carry over.
    Input input;
    for (std::size_t frame = 0; frame < edgeCase.frames.size(); ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      const FrameStep& step = edgeCase.frames[frame];
      input.BeginFrame();
      for (const Edge edge : step.events) control.feed(input, edge);
      EXPECT_EQ(control.down(input), step.down);
      EXPECT_EQ(control.held(input), step.held);
      EXPECT_EQ(control.up(input), step.up);
    }
  }
}

// The lambda replaces the numeric suffix, giving names such as
// Controls/InputEdgeTest.FollowsTheEdgeTable/Pointer.
INSTANTIATE_TEST_SUITE_P(Controls, InputEdgeTest, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<ControlCase>& testInfo) { return testInfo.param.name; });

// A button can be held by its key and by a direct press at once. Down comes only when the first
// holder arrives and up only when the last one lets go; changes in between give no edge.
TEST(InputTest, ButtonEdgesFollowKeyAndDirectPressCombined) {
  struct Step {
    const char* name;
    std::function<void(Input&)> events;
    bool down;
    bool held;
    bool up;
  };
  // The steps build on each other and cannot be reordered. "space up while pressed directly", for
  // example, expects held because the step before it pressed "Jump" directly.
  const Step steps[] = {
      {"space goes down", [](Input& in) { in.KeyPressed(Key::Space); }, true, true, false},
      {"direct press while space is down", [](Input& in) { in.PressButton("Jump"); }, false, true, false},
      {"space up while pressed directly", [](Input& in) { in.KeyReleased(Key::Space); }, false, true, false},
      {"direct release", [](Input& in) { in.ReleaseButton("Jump"); }, false, false, true},
      {"direct press, space, direct release in one frame",
       [](Input& in) {
         // The direct press gives the down edge, Space joins as second holder, and the direct
         // release leaves Space holding. The result is down and held without an up edge, although
         // a release took place in this frame.
         in.PressButton("Jump");
         in.KeyPressed(Key::Space);
         in.ReleaseButton("Jump");
       },
       true, true, false},
      {"space up", [](Input& in) { in.KeyReleased(Key::Space); }, false, false, true},
      {"direct release while up", [](Input& in) { in.ReleaseButton("Jump"); }, false, false, false},
  };
  Input input;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    input.BeginFrame();
    step.events(input);
    EXPECT_EQ(input.GetButtonDown("Jump"), step.down);
    EXPECT_EQ(input.GetButton("Jump"), step.held);
    EXPECT_EQ(input.GetButtonUp("Jump"), step.up);
  }
}

TEST(InputTest, OnlySpaceIsBoundToAButton) {
  Input input;
  // Counts through the enum by value, which relies on the keys being numbered from 0 to kKeyCount
  // - 1 without gaps.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (static_cast<Key>(i) != Key::Space) input.KeyPressed(static_cast<Key>(i));
  }
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_FALSE(input.GetButton("Fire2"));
  // Shows that the binding works at all, so the two false reads above are not false merely because
  // no key reaches a button.
  input.KeyPressed(Key::Space);
  EXPECT_TRUE(input.GetButton("Jump"));
  EXPECT_FALSE(input.GetButton("Fire2"));
}

TEST(InputTest, AxesCombineKeysAndAnalogClamped) {
  struct AxisCase {
    const char* name;
    std::vector<Key> keys;
    float analogHorizontal;
    float analogVertical;
    float horizontal;
    float vertical;
  };
  // The analog value is clamped before the sum as well: Left with 1.5 gives -1 + 1 = 0, where
  // clamping only the sum would give 0.5. Two keys for the same direction count as one, so D and
  // Right read 1 even before clamping matters.
  const AxisCase cases[] = {
      {"nothing", {}, 0.0f, 0.0f, 0.0f, 0.0f},
      {"D", {Key::D}, 0.0f, 0.0f, 1.0f, 0.0f},
      {"Right arrow", {Key::Right}, 0.0f, 0.0f, 1.0f, 0.0f},
      {"D and Right count once", {Key::D, Key::Right}, 0.0f, 0.0f, 1.0f, 0.0f},
      {"A", {Key::A}, 0.0f, 0.0f, -1.0f, 0.0f},
      {"Left arrow", {Key::Left}, 0.0f, 0.0f, -1.0f, 0.0f},
      {"D against A", {Key::D, Key::A}, 0.0f, 0.0f, 0.0f, 0.0f},
      {"W", {Key::W}, 0.0f, 0.0f, 0.0f, 1.0f},
      {"Up arrow", {Key::Up}, 0.0f, 0.0f, 0.0f, 1.0f},
      {"S", {Key::S}, 0.0f, 0.0f, 0.0f, -1.0f},
      {"Down arrow", {Key::Down}, 0.0f, 0.0f, 0.0f, -1.0f},
      {"W against Down", {Key::W, Key::Down}, 0.0f, 0.0f, 0.0f, 0.0f},
      {"both axes at once", {Key::Left, Key::Up}, 0.0f, 0.0f, -1.0f, 1.0f},
      {"analog only", {}, 0.3f, -0.6f, 0.3f, -0.6f},
      {"key plus analog clamps", {Key::D, Key::S}, 0.5f, -0.5f, 1.0f, -1.0f},
      {"key against analog", {Key::A, Key::W}, 0.25f, -0.75f, -0.75f, 0.25f},
      {"analog beyond the range clamps", {}, 2.0f, -3.0f, 1.0f, -1.0f},
      {"analog beyond the range against a key", {Key::Left}, 1.5f, 0.0f, 0.0f, 0.0f},
      {"unrelated keys", {Key::Q, Key::Space, Key::E}, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const AxisCase& axisCase : cases) {
    SCOPED_TRACE(axisCase.name);
    Input input;
    for (const Key key : axisCase.keys) input.KeyPressed(key);
    input.SetAnalogAxis("Horizontal", axisCase.analogHorizontal);
    input.SetAnalogAxis("Vertical", axisCase.analogVertical);
    input.BeginFrame();  // levels and analog values carry over
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), axisCase.horizontal);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), axisCase.vertical);
  }
}

TEST(InputTest, NanAnalogReadsZero) {
  Input input;
  input.SetAnalogAxis("Horizontal", 0.5f);
  // NaN replaces the earlier 0.5 with zero instead of leaving it in place.
  input.SetAnalogAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  // A stored NaN would spoil every later sum, so an exact 1 here shows that none was kept.
  input.KeyPressed(Key::D);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
}

TEST(InputTest, UnknownNamesAndKeysReadNothingAndChangeNothing) {
  // Has to exist before the bad calls, since their warnings are counted below.
  LogCapture log;
  Input input;
  input.PressButton("Fire3");
  // Names are matched with their case, so this is not "Jump".
  input.PressButton("jump");
  input.SetAnalogAxis("Sideways", 1.0f);
  input.SetAnalogAxis("horizontal", 1.0f);
  input.KeyPressed(Key::Count);
  input.KeyReleased(static_cast<Key>(200));
  // One warning for each rejected call: two buttons, two axes and two keys.
  EXPECT_EQ(log.Count(LogLevel::Warning), 6);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Fire3"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sideways"));

  // "Horizontal" is a real name, but of an axis; the button lookup must not find it. The axis loop
  // below does the same with "Jump".
  for (const std::string_view name : {"Fire3", "jump", "", "Horizontal"}) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(input.GetButton(name));
    EXPECT_FALSE(input.GetButtonDown(name));
    EXPECT_FALSE(input.GetButtonUp(name));
  }
  // The rejected calls must not have landed on a real button or axis either.
  for (const std::string_view name : Input::kButtonNames) EXPECT_FALSE(input.GetButton(name));
  for (const std::string_view name : {"Sideways", "horizontal", "", "Jump"}) EXPECT_EQ(input.GetAxis(name), 0.0f);
  for (const std::string_view name : Input::kAxisNames) EXPECT_EQ(input.GetAxis(name), 0.0f);
  EXPECT_FALSE(input.GetKey(Key::Count));
  EXPECT_FALSE(input.GetKeyDown(Key::Count));
  EXPECT_FALSE(input.GetKeyUp(static_cast<Key>(200)));
}

// Presses and releases carry a position of their own, so no PointerMoved is needed before them.
TEST(InputTest, PointerPositionTracksEveryPointerEventAndStaysAcrossFrames) {
  Input input;
  input.PointerMoved({5.0f, 6.0f});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(5.0f, 6.0f));
  input.PointerPressed({10.0f, 20.0f});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(10.0f, 20.0f));
  input.BeginFrame();
  EXPECT_EQ(input.PointerPosition(), glm::vec2(10.0f, 20.0f));
  input.PointerMoved({30.0f, 40.0f});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(30.0f, 40.0f));
  input.PointerReleased({50.0f, 60.0f});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(50.0f, 60.0f));
  input.BeginFrame();
  EXPECT_EQ(input.PointerPosition(), glm::vec2(50.0f, 60.0f));
}

TEST(InputTest, ScreenSizeDefaultsAndRejectsEmptySizes) {
  Input input;
  EXPECT_EQ(input.ScreenSize(), glm::ivec2(1280, 720));
  input.SetScreenSize({800, 600});
  EXPECT_EQ(input.ScreenSize(), glm::ivec2(800, 600));

  LogCapture log;
  // One side of zero or less is enough to refuse the whole size. The valid side is not taken over,
  // and 800 by 600 stays.
  input.SetScreenSize({0, 600});
  input.SetScreenSize({800, -1});
  EXPECT_EQ(input.ScreenSize(), glm::ivec2(800, 600));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(InputTest, ReleaseAllLetsGoOfEverythingWithUpEdgesAndKeepsThePosition) {
  Input input;
  input.PointerPressed({40.0f, 50.0f});
  input.KeyPressed(Key::W);
  input.KeyPressed(Key::Space);
  input.PressButton(Input::kButtonFire2);
  input.SetAnalogAxis(Input::kAxisHorizontal, 0.8f);
  // Starts a frame in which everything is already held, so the up edges below belong to ReleaseAll
  // alone.
  input.BeginFrame();

  input.ReleaseAll();
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(40.0f, 50.0f));
  EXPECT_TRUE(input.GetKeyUp(Key::W));
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_TRUE(input.GetButtonUp(Input::kButtonJump)) << "Space was holding it";
  EXPECT_TRUE(input.GetButtonUp(Input::kButtonFire2));
  // The analog 0.8 is dropped too, although it has no up edge to report.
  EXPECT_EQ(input.GetAxis(Input::kAxisHorizontal), 0.0f);
  EXPECT_EQ(input.GetAxis(Input::kAxisVertical), 0.0f) << "W was holding it";

  // Nothing was down: nothing goes up.
  input.BeginFrame();
  input.ReleaseAll();
  EXPECT_FALSE(input.PointerUp());
  EXPECT_FALSE(input.GetKeyUp(Key::W));
  EXPECT_FALSE(input.GetButtonUp(Input::kButtonFire2));
}

TEST(InputTest, ConnectedPadsAreWhatTheBackendLastSet) {
  Input input;
  EXPECT_TRUE(input.ConnectedPadNames().empty());
  input.SetConnectedPads({"Pad One", "Pad Two"});
  // The pad list is state and not an edge, so a new frame must leave it alone.
  input.BeginFrame();
  // Stops the test on a wrong size, because the lines below index into the list.
  ASSERT_EQ(input.ConnectedPadNames().size(), 2u);
  EXPECT_EQ(input.ConnectedPadNames()[0], "Pad One");
  EXPECT_EQ(input.ConnectedPadNames()[1], "Pad Two");
  // Setting replaces the whole list; an empty one means that no pad is left.
  input.SetConnectedPads({});
  EXPECT_TRUE(input.ConnectedPadNames().empty());
}

}  // namespace
}  // namespace tumble
