/*
 * Checks that scripted pointer, key, button and axis actions reach Input in the right frames. The
 * fixture drives a 60 Hz run in which each frame calls BeginFrame and then polls the script with
 * the time frame / 60. Record keeps one reading per frame, so an index in a recording is a frame
 * number. An action takes effect in the first frame whose time has reached it, or later if an
 * earlier action on the same control is in the way. Most expectations are lists of frame numbers
 * for the down, held and up flags.
 */
#include "engine/ScriptedInput.h"

#include "engine/Input.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tumble {
namespace {

constexpr double kFramesPerSecond = 60.0;

// One control's state in one frame. The flags are independent: a press and release inside a frame
// give down and up without held.
struct Edges {
  bool down = false;
  bool held = false;
  bool up = false;
};

struct PointerFrame {
  Edges edges;
  glm::vec2 position{0.0f, 0.0f};
  bool finished = false;
};

Edges PointerEdges(const Input& in) { return {in.PointerDown(), in.PointerHeld(), in.PointerUp()}; }

// Takes a pointer to member, so one loop serves all three flags. The indexes are frame numbers
// because recordings begin at frame 0.
std::vector<int> FramesWhere(const std::vector<Edges>& frames, bool Edges::*flag) {
  std::vector<int> found;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].*flag) found.push_back(static_cast<int>(i));
  }
  return found;
}

// Lists count frames from first on: (31, 15) gives 31 to 45. Zero gives an empty list; a negative
// count would turn into a huge size.
std::vector<int> FrameRange(int first, int count) {
  std::vector<int> frames(static_cast<std::size_t>(count));
  std::iota(frames.begin(), frames.end(), first);
  return frames;
}

class ScriptedInputTest : public ::testing::Test {
protected:
  /// Runs frame `frame` of a fixed-step 60 Hz run.
  void Step(int frame) {
    input.BeginFrame();
    // Divided afresh rather than summed, so no error builds up and frame 30 is exactly 0.5 s.
    script.Poll(input, frame / kFramesPerSecond);
  }

  /// Runs frames 0..count-1 and records `read(input)` after each.
  template <class Read>
  auto Record(int count, Read read) {
    // The element type follows from what read returns for a const Input, so the same helper
    // records bools, floats and whole structs.
    std::vector<decltype(read(std::as_const(input)))> frames;
    for (int frame = 0; frame < count; ++frame) {
      Step(frame);
      frames.push_back(read(std::as_const(input)));
    }
    return frames;
  }

  std::vector<PointerFrame> RecordPointer(int count) {
    return Record(count, [this](const Input& in) {
      return PointerFrame{PointerEdges(in), in.PointerPosition(), script.Finished()};
    });
  }

  static std::vector<Edges> EdgesOf(const std::vector<PointerFrame>& frames) {
    std::vector<Edges> edges;
    for (const PointerFrame& frame : frames) edges.push_back(frame.edges);
    return edges;
  }

  Input input;
  ScriptedInput script;
};

void ExpectAt(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct TapCase {
  const char* name;
  double at;
  int frame;  // the first frame at or after `at`
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TapCase;
// without it a failure prints raw bytes.
void PrintTo(const TapCase& tap, std::ostream* out) { *out << tap.name; }

class ScriptedTapTest : public ScriptedInputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ScriptedTapTest, GivesOneDownAndOneUpOneFrameApart) {
  const TapCase& tap = GetParam();
  const glm::vec2 position{320.0f, 240.0f};
  script.Tap(tap.at, position);
  EXPECT_FALSE(script.Finished());

  const std::vector<PointerFrame> frames = RecordPointer(45);
  const std::vector<Edges> edges = EdgesOf(frames);
  // 0.505 s is 30.3 frames, so the press comes in frame 31; a time before the start is due in
  // frame 0. The release follows one frame later, so held covers the press frame alone.
  EXPECT_EQ(FramesWhere(edges, &Edges::down), std::vector<int>{tap.frame});
  EXPECT_EQ(FramesWhere(edges, &Edges::held), std::vector<int>{tap.frame});
  EXPECT_EQ(FramesWhere(edges, &Edges::up), std::vector<int>{tap.frame + 1});
  ExpectAt(frames[static_cast<std::size_t>(tap.frame)].position, position);
  EXPECT_FALSE(frames[static_cast<std::size_t>(tap.frame)].finished);
  EXPECT_TRUE(frames[static_cast<std::size_t>(tap.frame + 1)].finished);
}

// These strings become part of the test names, where GoogleTest accepts letters, digits and
// underscores, hence no spaces.
INSTANTIATE_TEST_SUITE_P(Times, ScriptedTapTest,
                         ::testing::Values(TapCase{"OnAFrame", 0.5, 30}, TapCase{"BetweenFrames", 0.505, 31},
                                           TapCase{"AtTheStart", 0.0, 0}, TapCase{"BeforeTheStart", -1.0, 0}),
                         [](const ::testing::TestParamInfo<TapCase>& testInfo) { return testInfo.param.name; });

TEST_F(ScriptedInputTest, TwoTapsNeverMerge) {
  struct TwoTaps {
    const char* name;
    double firstAt;
    double secondAt;
    std::vector<int> downs;
    std::vector<int> ups;
  };
  // In the second row 0.51 s is 30.6 frames, due in frame 31 where the first tap is released.
  // Pressing there would join the two, so it waits for 32. The last row is due in frame 37, with
  // the pointer long free.
  const TwoTaps cases[] = {
      {"same time", 0.5, 0.5, {30, 32}, {31, 33}},
      {"second due in the first's release frame", 0.5, 0.51, {30, 32}, {31, 33}},
      {"apart", 0.5, 0.61, {30, 37}, {31, 38}},
  };
  const glm::vec2 first{10.0f, 20.0f};
  const glm::vec2 second{300.0f, 400.0f};
  for (const TwoTaps& taps : cases) {
    SCOPED_TRACE(taps.name);
    input = Input{};
    script = ScriptedInput{};
    script.Tap(taps.firstAt, first).Tap(taps.secondAt, second);
    const std::vector<PointerFrame> frames = RecordPointer(45);
    const std::vector<Edges> edges = EdgesOf(frames);
    EXPECT_EQ(FramesWhere(edges, &Edges::down), taps.downs);
    EXPECT_EQ(FramesWhere(edges, &Edges::up), taps.ups);
    ExpectAt(frames[static_cast<std::size_t>(taps.downs[0])].position, first);
    ExpectAt(frames[static_cast<std::size_t>(taps.downs[1])].position, second);
    EXPECT_TRUE(script.Finished());
  }
}

struct DragCase {
  const char* name;
  double at;
  double moveSeconds;
  double holdSeconds;
  int pressFrame;    // first frame at or after `at`
  int arriveFrame;   // first frame at or after `at + moveSeconds`, and not the press frame
  int releaseFrame;  // first frame at or after `at + moveSeconds + holdSeconds`, and not before arriving
};

void PrintTo(const DragCase& drag, std::ostream* out) { *out << drag.name; }

class ScriptedDragTest : public ScriptedInputTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScriptedDragTest, FollowsTheLineAndReleasesAtTheEnd) {
  const DragCase& drag = GetParam();
  const glm::vec2 from{100.0f, 200.0f};
  const glm::vec2 to{400.0f, 50.0f};
  script.Drag(drag.at, from, to, drag.moveSeconds, drag.holdSeconds);

  const std::vector<PointerFrame> frames = RecordPointer(70);
  const std::vector<Edges> edges = EdgesOf(frames);
  EXPECT_EQ(FramesWhere(edges, &Edges::down), std::vector<int>{drag.pressFrame});
  // Held from the press up to, and not in, the release frame: for the first case 7 to 48.
  EXPECT_EQ(FramesWhere(edges, &Edges::held), FrameRange(drag.pressFrame, drag.releaseFrame - drag.pressFrame));
  EXPECT_EQ(FramesWhere(edges, &Edges::up), std::vector<int>{drag.releaseFrame});

  // Frame 7 is 0.0117 s past the start at 0.105, yet the press lands on the start point itself,
  // not a little way along the line.
  EXPECT_EQ(frames[static_cast<std::size_t>(drag.pressFrame)].position, from);
  for (int frame = drag.pressFrame + 1; frame < drag.arriveFrame; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Frame 8 of the first case: (0.1333 - 0.105) / 0.5 is 0.0567, which puts x near 117 and y
    // near 191.5. The instant drag has no frames between press and arrival, so its zero duration
    // is not divided by.
    const double fraction = (frame / kFramesPerSecond - drag.at) / drag.moveSeconds;
    ExpectAt(frames[static_cast<std::size_t>(frame)].position, from + (to - from) * static_cast<float>(fraction));
  }
  for (int frame = drag.arriveFrame; frame < 70; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Compared exactly: from arrival on the pointer sits on the end point, during the hold and
    // after the release.
    EXPECT_EQ(frames[static_cast<std::size_t>(frame)].position, to);
  }
  EXPECT_FALSE(frames[static_cast<std::size_t>(drag.releaseFrame - 1)].finished);
  EXPECT_TRUE(frames[static_cast<std::size_t>(drag.releaseFrame)].finished);
}

// First row: 0.105, 0.605 and 0.805 s are 6.3, 36.3 and 48.3 frames, rounded up to 7, 37 and 49.
// The instant drag would arrive in its press frame, so arrival and release move on to 8.
INSTANTIATE_TEST_SUITE_P(Timings, ScriptedDragTest,
                         ::testing::Values(DragCase{"BetweenFrames", 0.105, 0.5, 0.2, 7, 37, 49},
                                           DragCase{"OnFramesWithoutHold", 0.5, 0.5, 0.0, 30, 60, 60},
                                           DragCase{"Instant", 0.105, 0.0, 0.0, 7, 8, 8}),
                         [](const ::testing::TestParamInfo<DragCase>& testInfo) { return testInfo.param.name; });

TEST_F(ScriptedInputTest, TapDueDuringADragWaitsForItsRelease) {
  // The drag is down from frame 7 and released at `to` in frame 37; the tap is due in frame 18.
  script.Drag(0.105, {100.0f, 200.0f}, {400.0f, 50.0f}, 0.5, 0.0).Tap(0.3, {5.0f, 6.0f});
  const std::vector<PointerFrame> frames = RecordPointer(45);
  const std::vector<Edges> edges = EdgesOf(frames);
  EXPECT_EQ(FramesWhere(edges, &Edges::down), (std::vector<int>{7, 38}));
  EXPECT_EQ(FramesWhere(edges, &Edges::up), (std::vector<int>{37, 39}));
  EXPECT_EQ(frames[37].position, glm::vec2(400.0f, 50.0f));
  EXPECT_EQ(frames[38].position, glm::vec2(5.0f, 6.0f));
}

struct HoldCase {
  const char* name;
  double at;
  double seconds;
  int firstFrame;
  int frameCount;
};

// One scripted control and how the frame reads it.
struct HoldWay {
  const char* name;
  void (*hold)(ScriptedInput&, double at, double seconds);
  Edges (*read)(const Input&);
};

// Lambdas without captures, so they convert to the plain function pointers of HoldWay. Space is
// set as a key and read back as the Jump button, which checks the binding in Input as well.
const HoldWay kHoldWays[] = {
    {"key", [](ScriptedInput& s, double at, double seconds) { s.HoldKey(at, Key::Q, seconds); },
     [](const Input& in) { return Edges{in.GetKeyDown(Key::Q), in.GetKey(Key::Q), in.GetKeyUp(Key::Q)}; }},
    {"key bound to a button", [](ScriptedInput& s, double at, double seconds) { s.HoldKey(at, Key::Space, seconds); },
     [](const Input& in) { return Edges{in.GetButtonDown("Jump"), in.GetButton("Jump"), in.GetButtonUp("Jump")}; }},
    {"button", [](ScriptedInput& s, double at, double seconds) { s.HoldButton(at, "Fire2", seconds); },
     [](const Input& in) { return Edges{in.GetButtonDown("Fire2"), in.GetButton("Fire2"), in.GetButtonUp("Fire2")}; }},
};

void PrintTo(const HoldCase& hold, std::ostream* out) { *out << hold.name; }

class ScriptedHoldTest : public ScriptedInputTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ScriptedHoldTest, LastsTheRightNumberOfFrames) {
  const HoldCase& holdCase = GetParam();
  for (const HoldWay& way : kHoldWays) {
    SCOPED_TRACE(way.name);
    input = Input{};
    script = ScriptedInput{};
    way.hold(script, holdCase.at, holdCase.seconds);
    const std::vector<Edges> frames = Record(90, way.read);
    // QuarterSecond runs from 30.6 to 45.6 frames: pressed in 31, released in 46, held for 15. In
    // the case shorter than a frame both ends (30.6 and 30.9) fall into frame 31, and the release
    // is put off to 32, which leaves the hold visible for one frame.
    EXPECT_EQ(FramesWhere(frames, &Edges::down), std::vector<int>{holdCase.firstFrame});
    EXPECT_EQ(FramesWhere(frames, &Edges::held), FrameRange(holdCase.firstFrame, holdCase.frameCount));
    EXPECT_EQ(FramesWhere(frames, &Edges::up), std::vector<int>{holdCase.firstFrame + holdCase.frameCount});
    EXPECT_TRUE(script.Finished());
  }
}

INSTANTIATE_TEST_SUITE_P(Durations, ScriptedHoldTest,
                         ::testing::Values(HoldCase{"QuarterSecond", 0.51, 0.25, 31, 15},
                                           HoldCase{"OneSecondFromTheStart", 0.0, 1.0, 0, 60},
                                           HoldCase{"ZeroLastsOneFrame", 0.51, 0.0, 31, 1},
                                           HoldCase{"ShorterThanAFrameLastsOneFrame", 0.51, 0.005, 31, 1}),
                         [](const ::testing::TestParamInfo<HoldCase>& testInfo) { return testInfo.param.name; });

TEST_F(ScriptedInputTest, HeldKeyDrivesItsAxis) {
  script.HoldKey(0.51, Key::Left, 0.25).SetAxis(0.51, "Vertical", 0.4f);
  const std::vector<float> horizontal = Record(50, [](const Input& in) { return in.GetAxis("Horizontal"); });
  for (int frame = 0; frame < 50; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // The axis jumps straight to -1 and back to 0, with no ramp in between.
    EXPECT_EQ(horizontal[static_cast<std::size_t>(frame)], frame >= 31 && frame < 46 ? -1.0f : 0.0f);
  }
  // Nothing in the script takes a set axis back, so the value stays to the end of the run.
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.4f);
}

TEST_F(ScriptedInputTest, TwoHoldsOfOneKeyNeverMergeOrOverlap) {
  struct TwoHolds {
    const char* name;
    double secondAt;
    double secondSeconds;
    std::vector<int> downs;
    std::vector<int> ups;
  };
  // The first hold is down in frames 31..45 and released in 46; a second press due by then comes in 47.
  const TwoHolds cases[] = {
      {"back to back", 0.76, 0.25, {31, 47}, {46, 61}},
      {"second starts during the first", 0.6, 0.3, {31, 47}, {46, 54}},
  };
  for (const TwoHolds& holds : cases) {
    SCOPED_TRACE(holds.name);
    input = Input{};
    script = ScriptedInput{};
    script.HoldKey(0.51, Key::Space, 0.25).HoldKey(holds.secondAt, Key::Space, holds.secondSeconds);
    const std::vector<Edges> frames = Record(70, [](const Input& in) {
      return Edges{in.GetKeyDown(Key::Space), in.GetKey(Key::Space), in.GetKeyUp(Key::Space)};
    });
    // A late press does not push back the release. In the second row the hold ends at 0.6 + 0.3 s,
    // frame 54, so it is down for 47 to 53, 7 frames instead of 18.
    EXPECT_EQ(FramesWhere(frames, &Edges::down), holds.downs);
    EXPECT_EQ(FramesWhere(frames, &Edges::up), holds.ups);
    std::vector<int> held = FrameRange(holds.downs[0], holds.ups[0] - holds.downs[0]);
    const std::vector<int> second = FrameRange(holds.downs[1], holds.ups[1] - holds.downs[1]);
    held.insert(held.end(), second.begin(), second.end());
    EXPECT_EQ(FramesWhere(frames, &Edges::held), held);
  }
}

TEST_F(ScriptedInputTest, EventsAtEqualTimesKeepTheirOrder) {
  struct OrderCase {
    const char* name;
    float first;
    float second;
  };
  // Both orders are tried, so neither the larger nor the smaller value winning could pass; the
  // action added last has to win.
  for (const OrderCase& order : {OrderCase{"negative last", 0.2f, -0.7f}, OrderCase{"positive last", -0.7f, 0.2f}}) {
    SCOPED_TRACE(order.name);
    input = Input{};
    script = ScriptedInput{};
    script.SetAxis(0.5, "Horizontal", order.first).SetAxis(0.5, "Horizontal", order.second);
    const std::vector<float> values = Record(32, [](const Input& in) { return in.GetAxis("Horizontal"); });
    EXPECT_EQ(values[29], 0.0f);
    EXPECT_FLOAT_EQ(values[30], order.second);
    EXPECT_FLOAT_EQ(values[31], order.second);
  }
}

TEST_F(ScriptedInputTest, PointerPressThenReleaseAtOneTimeIsATapWithinAFrame) {
  const glm::vec2 position{50.0f, 60.0f};
  script.Press(0.5, position).Release(0.5, position);
  const std::vector<Edges> frames = EdgesOf(RecordPointer(33));
  // Unlike Tap, separate Press and Release calls are not spread over two frames.
  EXPECT_EQ(FramesWhere(frames, &Edges::down), std::vector<int>{30});
  EXPECT_EQ(FramesWhere(frames, &Edges::up), std::vector<int>{30});
  EXPECT_TRUE(FramesWhere(frames, &Edges::held).empty());
}

TEST_F(ScriptedInputTest, PointerReleaseThenPressAtOneTimeKeepsOrderAndDoesNotMerge) {
  const glm::vec2 position{50.0f, 60.0f};
  script.Press(0.09, position).Release(0.5, position).Press(0.5, position).Move(0.5, {70.0f, 80.0f});
  const std::vector<PointerFrame> frames = RecordPointer(33);
  const std::vector<Edges> edges = EdgesOf(frames);
  // A press due in the frame of a release waits for the next one, so the pointer is seen to be up
  // in between.
  EXPECT_EQ(FramesWhere(edges, &Edges::down), (std::vector<int>{6, 31}));
  EXPECT_EQ(FramesWhere(edges, &Edges::up), std::vector<int>{30});
  // The move waits behind the press it was scheduled after.
  EXPECT_EQ(frames[30].position, position);
  EXPECT_EQ(frames[31].position, glm::vec2(70.0f, 80.0f));
}

TEST_F(ScriptedInputTest, EventsApplyInTimeOrderWhateverTheBuildOrder) {
  script.SetAxis(1.0, "Horizontal", 0.5f).SetAxis(0.5, "Horizontal", -0.5f);
  // 61 frames, since 1.0 s is frame 60 and numbering begins at 0.
  const std::vector<float> values = Record(61, [](const Input& in) { return in.GetAxis("Horizontal"); });
  EXPECT_EQ(values[29], 0.0f);
  EXPECT_FLOAT_EQ(values[30], -0.5f);
  EXPECT_FLOAT_EQ(values[59], -0.5f);
  EXPECT_FLOAT_EQ(values[60], 0.5f);

  // One coarse Poll covering both times still applies them in time order.
  Input coarse;
  ScriptedInput late;
  late.SetAxis(1.0, "Horizontal", 0.5f).SetAxis(0.5, "Horizontal", -0.5f);
  coarse.BeginFrame();
  late.Poll(coarse, 2.0);
  EXPECT_FLOAT_EQ(coarse.GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(late.Finished());
}

TEST_F(ScriptedInputTest, ActionAddedDuringTheRunWithAPastTimeAppliesInTheNextPoll) {
  script.Tap(0.2, {1.0f, 1.0f});
  for (int frame = 0; frame <= 40; ++frame) Step(frame);
  ASSERT_TRUE(script.Finished());

  script.Tap(0.1, {5.0f, 6.0f});
  EXPECT_FALSE(script.Finished());
  // Frame 41 is at 0.683 s, long past the time of the tap; its press and release still come one
  // frame apart.
  Step(41);
  EXPECT_TRUE(input.PointerDown());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(5.0f, 6.0f));
  Step(42);
  EXPECT_TRUE(input.PointerUp());
  EXPECT_TRUE(script.Finished());
}

TEST_F(ScriptedInputTest, WaitingPointerActionsDoNotDelayOtherControls) {
  struct WaitCase {
    const char* name;
    void (*pointer)(ScriptedInput&);
  };
  const WaitCase cases[] = {
      // The second tap waits until frame 32.
      {"a tap behind another", [](ScriptedInput& s) { s.Tap(0.5, {1.0f, 1.0f}).Tap(0.5, {2.0f, 2.0f}); }},
      // The release is not due until frame 49.
      {"a drag still held", [](ScriptedInput& s) { s.Drag(0.1, {1.0f, 1.0f}, {2.0f, 2.0f}, 0.4, 0.4); }},
  };
  for (const WaitCase& waitCase : cases) {
    SCOPED_TRACE(waitCase.name);
    input = Input{};
    script = ScriptedInput{};
    waitCase.pointer(script);
    script.HoldKey(0.51, Key::E, 0.0).SetAxis(0.51, "Vertical", 1.0f);
    const std::vector<Edges> key = Record(35, [](const Input& in) {
      return Edges{in.GetKeyDown(Key::E), in.GetKey(Key::E), in.GetKeyUp(Key::E)};
    });
    // 0.51 s is due in frame 31, while the pointer's own action is still waiting or held. A single
    // queue for all controls could hold the key back.
    EXPECT_EQ(FramesWhere(key, &Edges::down), std::vector<int>{31});
    EXPECT_EQ(FramesWhere(key, &Edges::up), std::vector<int>{32});
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
  }
}

TEST_F(ScriptedInputTest, BadActionsAreLoggedAndDropped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LogCapture log;
  // Six bad actions: an unknown button and axis, the key count used as a key, two times that are
  // not numbers and a drag without end. Each gives one warning, and the chain goes on after a
  // refused call.
  script.HoldButton(0.1, "Fire3", 1.0)
      .SetAxis(0.1, "Sideways", 1.0f)
      .HoldKey(0.1, Key::Count, 1.0)
      .Tap(nan, {0.0f, 0.0f})
      .Drag(0.1, {0.0f, 0.0f}, {1.0f, 1.0f}, std::numeric_limits<double>::infinity(), 0.0)
      .HoldKey(nan, Key::A, 1.0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 6);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Fire3"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sideways"));
  // Nothing of a refused action stays queued, not even its release.
  EXPECT_TRUE(script.Finished());

  log.Clear();
  // A negative duration is warned about but kept, as the shortest hold of one frame.
  script.HoldKey(0.51, Key::Q, -1.0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  const std::vector<bool> held = Record(35, [](const Input& in) { return in.GetKey(Key::Q); });
  for (int frame = 0; frame < 35; ++frame) EXPECT_EQ(held[static_cast<std::size_t>(frame)], frame == 31) << frame;
}

TEST_F(ScriptedInputTest, EmptyScriptIsFinishedAndChangesNothing) {
  EXPECT_TRUE(script.Finished());
  Step(0);
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_TRUE(script.Finished());
}

}  // namespace
}  // namespace tumble
