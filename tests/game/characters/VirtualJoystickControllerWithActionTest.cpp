/*
 * Checks the joystick that also starts an action: which inputs trigger it, how it locks the move
 * while it runs, and how keys or a stick take over from the touch. Scripted touches and buttons
 * are recorded frame by frame, and Acts() and the rig's action confirm that a request reached the
 * character. An action needs a move to go with it, so lifting after a drag starts one but a tap
 * does not. While it runs, move and centre are frozen; afterwards a finger still down gets a new
 * centre. Cases within one test share an engine, so each ends by removing its joystick and
 * releasing its input.
 */
#include "game/characters/JoystickRig.h"

#include "game/characters/VirtualJoystickControllerWithAction.h"

#include "widgets/Button.h"
#include "widgets/Canvas.h"
#include "widgets/RectTransform.h"
#include "widgets/WidgetSystem.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace tumble::test {
namespace {

using WithAction = JoystickProbe<VirtualJoystickControllerWithAction>;
using ActionJoystickTest = JoystickRig;

constexpr glm::vec2 kDown{400.0f, 300.0f};
constexpr glm::vec2 kUp{400.0f, 380.0f};  // 80 px above kDown

// In the first case the press is in frame 1, the drag in frame 2 and the lift in frame 3, so the
// action is expected in frame 3. Lifting on the centre starts nothing even after a drag, since
// what counts is the offset at the lift and not the distance travelled.
TEST_F(ActionJoystickTest, WhatStartsTheAction) {
  struct Case {
    const char* name;
    std::function<void(ScriptedInput&)> script;  // times from At(), read when the case starts
    int actionFrame;                             // 1 for the next frame; 0: none
  };
  const std::vector<Case> cases{
      {"lifting after a drag", [&](ScriptedInput& s) { s.Press(At(1), kDown).Move(At(2), kUp).Release(At(3), kUp); },
       3},
      {"a tap on one spot", [&](ScriptedInput& s) { s.Tap(At(1), kDown); }, 0},
      {"lifting on the centre after a drag",
       [&](ScriptedInput& s) { s.Press(At(1), kDown).Move(At(2), kUp).Move(At(3), kDown).Release(At(4), kDown); }, 0},
      {"Fire2 with no move", [&](ScriptedInput& s) { s.HoldButton(At(1), Input::kButtonFire2, 0.1); }, 0},
      {"Space with no move", [&](ScriptedInput& s) { s.HoldKey(At(1), Key::Space, 0.1); }, 0},
      {"Fire2 held while dragging",
       [&](ScriptedInput& s) {
         s.Press(At(1), kDown).Move(At(2), kUp).HoldButton(At(3), Input::kButtonFire2, 0.1);
       },
       3},
      {"Space held while dragging",
       [&](ScriptedInput& s) { s.Press(At(1), kDown).Move(At(2), kUp).HoldKey(At(3), Key::Space, 0.1); }, 3},
  };
  constexpr int kFrames = 40;  // past the action's 0.2 s and any hold
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithAction& joystick = MakeJoystick<VirtualJoystickControllerWithAction>();
    // The count runs on through the whole test, so each case compares it with its own starting
    // value.
    const int actsBefore = Acts();
    c.script(script);
    const std::vector<Frame> frames = Record(joystick, kFrames);
    for (int i = 0; i < kFrames; ++i) {
      SCOPED_TRACE(i + 1);
      // The request is up for exactly one frame, although the action it starts runs for many. A
      // button held for 0.1 s must not raise it again.
      EXPECT_EQ(frames[static_cast<std::size_t>(i)].action, i + 1 == c.actionFrame);
    }
    EXPECT_EQ(Acts() - actsBefore, c.actionFrame == 0 ? 0 : 1);
    EXPECT_FALSE(action->InAction());
    joystick.Object().Destroy();
    script.Release(At(1), kDown);  // no touch left over for the next case
    Step(2);
  }
}

// What matters is where the touch began. It leaves the button in frame 2, 80 pixels up, and would
// count as a drag by then, yet it stays ignored until it lifts.
TEST_F(ActionJoystickTest, ATouchThatBeganOnAButtonNeitherSteersNorActs) {
  WidgetSystem widgets(engine);
  SceneObject& canvas = engine.GetScene().CreateObject("Interface");
  canvas.AddComponent<Canvas>();
  auto& rect = engine.GetScene().CreateObject("Pause", &canvas).AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
  rect.anchoredPosition = kDown;  // the button sits under the touch's start
  rect.sizeDelta = {40.0f, 40.0f};
  rect.Object().AddComponent<Button>();
  engine.GetInput().SetScreenSize({1280, 720});

  WithAction& joystick = MakeJoystick<VirtualJoystickControllerWithAction>();
  // Without this frame the origin read below would not be the resting one, and the comparisons in
  // the loop would mean nothing.
  Step();  // its first activation rests the centre
  const glm::vec3 restingOrigin = joystick.GetOriginPoint();
  script.Press(At(1), kDown).Move(At(2), kUp).Move(At(3), kUp).Release(At(4), kUp);
  std::vector<Frame> frames = Record(joystick, 6);
  for (const Frame& frame : frames) {
    EXPECT_EQ(frame.move, glm::vec3(0.0f));
    EXPECT_FALSE(frame.action);
    EXPECT_EQ(frame.origin, restingOrigin);
  }
  EXPECT_EQ(Acts(), 0);

  // The same drag beside the button is the joystick's.
  const glm::vec2 beside = kDown + glm::vec2(100.0f, 0.0f);
  script.Press(At(1), beside).Move(At(2), beside + (kUp - kDown)).Release(At(3), beside + (kUp - kDown));
  // The start is 100 pixels to the right of a button 40 wide, so well outside it. Frame 2 steers
  // and frame 3, the lift, acts, which shows that the button blocked the first touch and not the
  // setup.
  frames = Record(joystick, 3);
  EXPECT_NE(frames[1].move, glm::vec3(0.0f));
  EXPECT_TRUE(frames[2].action);
  EXPECT_EQ(Acts(), 1);
}

TEST_F(ActionJoystickTest, LiftAfterDragDashesAlongTheLastDragThenStops) {
  WithAction& joystick = MakeJoystick<VirtualJoystickControllerWithAction>();
  joystick.ControlIntensity = 0.8f;
  // Right in frame 2, up in frame 3, lift in frame 4. The two directions differ, so the dash can
  // be seen to follow the last one and not the first.
  script.Press(At(1), kDown).Move(At(2), {480.0f, 300.0f}).Move(At(3), kUp).Release(At(4), kUp);
  const std::vector<Frame> frames = Record(joystick, 30);
  const glm::vec3 up{0.0f, 0.0f, 0.8f};
  ExpectVec(frames[1].move, {0.8f, 0.0f, 0.0f});
  ASSERT_TRUE(frames[3].action);
  EXPECT_FALSE(joystick.PrevButtonDown()) << "the action consumed the touch";
  std::size_t frame = 3;
  // Leaves frame at the first index where the action is no longer running. Starting from 3, a
  // result of 14 means at least 11 frames of action, each with the move unchanged.
  for (; frame < frames.size() && frames[frame].inAction; ++frame) ExpectVec(frames[frame].move, up);
  EXPECT_GE(frame, 14u) << "the action lasts about 0.2 s";
  // Ensures that at least one frame is left for the loop below; otherwise it could pass without
  // checking anything.
  ASSERT_LT(frame + 1, frames.size());
  // The tick of the frame in which the action ends may still have seen it running.
  for (++frame; frame < frames.size(); ++frame) EXPECT_EQ(frames[frame].move, glm::vec3(0.0f)) << frame;
  EXPECT_EQ(Acts(), 1);
}

TEST_F(ActionJoystickTest, ActionFreezesTheMoveAndAFingerStillDownRecentresAfterIt) {
  WithAction& joystick = MakeJoystick<VirtualJoystickControllerWithAction>();
  const glm::vec2 aside{600.0f, 380.0f};
  // Space starts the action in frame 3 while the finger stays down, and the finger moves aside in
  // frame 5, in the middle of the action. There is no release, so the touch outlives the action.
  script.Press(At(1), kDown).Move(At(2), kUp).HoldKey(At(3), Key::Space, 0.0).Move(At(5), aside);
  std::vector<Frame> frames = Record(joystick, 3);
  ASSERT_TRUE(frames[2].action);
  int frozen = 0;
  // The bound of 60 stops the test from hanging if the action never ends; the assertion after the
  // loop then reports it.
  while (action->InAction() && frozen < 60) {
    ExpectVec(joystick.state.move, {0.0f, 0.0f, 1.0f});  // the finger went right meanwhile
    ExpectVec(joystick.GetOriginPoint(), {kDown.x, kDown.y, 0.0f}, 1e-3f);
    Step();
    ++frozen;
  }
  ASSERT_FALSE(action->InAction());
  // The tick of the frame in which the action ended may still have seen it running; the first free tick
  // re-centres at the finger and keeps the move, the next one steers from there.
  Step();
  ExpectVec(joystick.GetOriginPoint(), {aside.x, aside.y, 0.0f}, 1e-3f);
  ExpectVec(joystick.state.move, {0.0f, 0.0f, 1.0f});
  Step();
  // The finger now rests on its new centre, so the offset is zero. Measured from the old centre it
  // would still steer right and up.
  EXPECT_EQ(joystick.state.move, glm::vec3(0.0f));
  script.Move(At(1), aside + glm::vec2(-30.0f, 0.0f));
  Step();
  // The finger is at x 570, which is left of the new centre at 600 but right of the old one at
  // 400, so a move to the left proves which centre is in use.
  ExpectVec(joystick.state.move, {-1.0f, 0.0f, 0.0f});
  EXPECT_EQ(Acts(), 1);
}

// With no action to reach, the joystick ignores touch, Space and keyboard alike, whether it has a
// character or not.
TEST_F(ActionJoystickTest, WithoutAnActionItNeitherMovesNorActs) {
  struct Case {
    const char* name;
    bool linkToBareCharacter;  // otherwise linked to nothing
  };
  constexpr std::array<Case, 2> cases{{{"linked to a character without an action", true}, {"never linked", false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& object = engine.GetScene().CreateObject("Bare");
    auto& joystick = object.AddComponent<WithAction>();
    if (c.linkToBareCharacter) object.AddComponent<CharacterPuppet>().userControl(&joystick);
    engine.GetInput().KeyPressed(Key::D);
    script.Press(At(1), kDown).Move(At(2), kUp).HoldKey(At(3), Key::Space, 0.0).Release(At(4), kUp);
    for (int i = 0; i < 6; ++i) {
      Step();
      EXPECT_EQ(joystick.state.move, glm::vec3(0.0f));
      EXPECT_FALSE(joystick.state.action);
    }
    EXPECT_FALSE(joystick.PrevButtonDown());
    // On a screen of 1280 by 720 this is 50 % of the width and 30 % of the height.
    ExpectVec(joystick.GetOriginPoint(), {640.0f, 216.0f, 0.0f}, 1e-3f);  // still resting: the touch was ignored
    EXPECT_EQ(Acts(), 0);
    engine.GetInput().KeyReleased(Key::D);
    object.Destroy();
    Step();
  }
}

// Keys and stick win over a touch only above a small threshold. The stick at (0.07, -0.07) has
// length 0.099 and leaves the touch steering, while (0.08, -0.08) has length 0.113 and takes over.
// Once over it, the input is brought to full ControlIntensity, so a light push moves as fast as a
// key.
TEST_F(ActionJoystickTest, StrongKeyboardInputOverridesTheTouchAndWeakInputLeavesIt) {
  struct Case {
    const char* name;
    std::array<Key, 2> keys;  // Key::Count: none
    glm::vec2 analog;         // horizontal, vertical
    bool rigTurned90;
    glm::vec3 move;  // at ControlIntensity 0.5, while a drag points up
    bool keysSteered;  // the touch hint is no longer needed
  };
  // One axis of a diagonal move at intensity 0.5, about 0.354.
  const float half = 0.5f * std::sqrt(0.5f);
  const std::array<Case, 8> cases{{
      {"nothing pressed: the touch steers", {Key::Count, Key::Count}, {0.0f, 0.0f}, false, {0.0f, 0.0f, 0.5f}, false},
      {"weak stick: the touch steers", {Key::Count, Key::Count}, {0.07f, -0.07f}, false, {0.0f, 0.0f, 0.5f}, false},
      {"stronger stick wins", {Key::Count, Key::Count}, {0.08f, -0.08f}, false, {half, 0.0f, -half}, true},
      {"D wins", {Key::D, Key::Count}, {0.0f, 0.0f}, false, {0.5f, 0.0f, 0.0f}, true},
      {"left arrow wins", {Key::Left, Key::Count}, {0.0f, 0.0f}, false, {-0.5f, 0.0f, 0.0f}, true},
      {"W and S cancel: the touch steers", {Key::W, Key::S}, {0.0f, 0.0f}, false, {0.0f, 0.0f, 0.5f}, false},
      {"down arrow and A", {Key::Down, Key::A}, {0.0f, 0.0f}, false, {-half, 0.0f, -half}, true},
      {"W turns with the rig", {Key::W, Key::Count}, {0.0f, 0.0f}, true, {0.5f, 0.0f, 0.0f}, true},
  }};
  Input& input = engine.GetInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithAction& joystick = MakeJoystick<VirtualJoystickControllerWithAction>();
    joystick.ControlIntensity = 0.5f;
    if (c.rigTurned90) joystick.CamContainer = &MakeCameraRig(90.0f);
    script.Press(At(1), kDown).Move(At(2), kUp);
    // The drag is already steering before the keys go down, so a changed move means that they
    // overrode it.
    Step(2);
    for (const Key key : c.keys) {
      if (key != Key::Count) input.KeyPressed(key);
    }
    input.SetAnalogAxis(Input::kAxisHorizontal, c.analog.x);
    input.SetAnalogAxis(Input::kAxisVertical, c.analog.y);
    Step();
    ExpectVec(joystick.state.move, c.move);
    // Needed for the turned rig, where W and the upward drag both give 0.5 on x and the move alone
    // can't tell which one steered.
    EXPECT_EQ(joystick.SteeredByKeys(), c.keysSteered);
    for (const Key key : c.keys) {
      if (key != Key::Count) input.KeyReleased(key);
    }
    input.SetAnalogAxis(Input::kAxisHorizontal, 0.0f);
    input.SetAnalogAxis(Input::kAxisVertical, 0.0f);
    Step();
    // The finger never lifted, so once keys and stick are back at rest the drag steers again in
    // the very next frame.
    ExpectVec(joystick.state.move, c.rigTurned90 ? glm::vec3(0.5f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 0.5f));
    joystick.Object().Destroy();
    script.Release(At(1), kUp);
    Step(2);
  }
}

TEST_F(ActionJoystickTest, KeyboardAloneSteersWithNoTouch) {
  WithAction& joystick = MakeJoystick<VirtualJoystickControllerWithAction>();
  engine.GetInput().KeyPressed(Key::Up);
  Step();
  ExpectVec(joystick.state.move, {0.0f, 0.0f, 1.0f});
  engine.GetInput().KeyReleased(Key::Up);
  Step();
  EXPECT_EQ(joystick.state.move, glm::vec3(0.0f));
}

}  // namespace
}  // namespace tumble::test
