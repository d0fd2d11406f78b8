/*
 * Checks the on-screen picture of the joystick: its base follows the touch centre, its knob shows
 * the direction of the move, and its hint disappears once the player steers. A scripted touch
 * drives the joystick, and the display reads from whichever controller AttachController gave it
 * last. Positions are compared in canvas units, which differ from pixels when the screen does not
 * match the reference size. Several tests reuse one display for their cases, so they put back the
 * hint, base or rig that a case has changed.
 */
#include "game/characters/VirtualJoystickDisplay.h"

#include "game/characters/JoystickRig.h"
#include "game/characters/VirtualJoystickController.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ScriptedInput.h"
#include "widgets/Canvas.h"
#include "widgets/RectTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace tumble::test {
namespace {

void ExpectPoint(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

/// A canvas holding a 200×150-unit joystick picture anchored at its bottom-left corner, with a knob and a
/// hint, beside a floating joystick driven by a script.
class JoystickDisplayTest : public ::testing::Test {
protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    // The engine keeps a pointer to the script, so touches scheduled later in a test still reach
    // it.
    engine.SetInputBackend(&script);
    Scene& scene = engine.GetScene();
    SceneObject& root = scene.CreateObject("Interface");
    canvas = &root.AddComponent<Canvas>();
    SceneObject& displayObject = scene.CreateObject("Joystick", &root);
    base = &displayObject.AddComponent<RectTransform>();
    base->anchorMin = base->anchorMax = {0.0f, 0.0f};
    base->sizeDelta = {200.0f, 150.0f};  // not square: the knob travel comes from the width
    base->anchoredPosition = {150.0f, 0.0f};
    knob = &scene.CreateObject("Knob", &displayObject).AddComponent<RectTransform>();
    knob->sizeDelta = {60.0f, 60.0f};
    hint = &scene.CreateObject("DragToMove", &root).AddComponent<RectTransform>();
    display = &displayObject.AddComponent<VirtualJoystickDisplay>();
    display->carrot = knob;
    display->canvas = canvas;
    display->DragToMove = hint;
    joystick = &MakeJoystick();
  }

  /// A joystick on a new object; it rests where the screen size says at its first activation.
  VirtualJoystickController& MakeJoystick() {
    return engine.GetScene().CreateObject("PlayerController").AddComponent<VirtualJoystickController>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  double At(int frame) { return FrameTime(engine, frame); }

  // Declared before the engine that points to it: members are destroyed in reverse order, so the
  // script outlives the engine.
  ScriptedInput script;
  Engine engine;
  Canvas* canvas = nullptr;
  RectTransform* base = nullptr;
  RectTransform* knob = nullptr;
  RectTransform* hint = nullptr;
  VirtualJoystickDisplay* display = nullptr;
  VirtualJoystickController* joystick = nullptr;
};

/// A joystick whose player has steered with keys.
class KeyedJoystick : public VirtualJoystickController {
public:
  // Sets the inherited flag directly, because the plain controller is driven here by touches and a
  // test needs the flag without real keys.
  void SteerByKeys() { steeredByKeys = true; }
};

TEST_F(JoystickDisplayTest, TheHintGoesWithTheFirstTouchOrOnceKeysSteer) {
  struct Case {
    const char* name;
    bool touch;
    bool keys;
  };
  const Case cases[] = {{"untouched", false, false}, {"a touch", true, false}, {"keys", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The display hides the hint but does not bring it back, so it is shown again before each
    // case.
    hint->Object().SetActive(true);
    auto& keyed = engine.GetScene().CreateObject("Keyed").AddComponent<KeyedJoystick>();
    display->AttachController(&keyed);
    // The joystick needs one frame with no input first, so that the touch or the flag is a change
    // seen by a display already attached.
    Step();
    if (c.keys) keyed.SteerByKeys();
    if (c.touch) script.Press(At(1), {300.0f, 200.0f});
    Step(2);
    EXPECT_EQ(hint->Object().ActiveSelf(), !c.touch && !c.keys);
    if (c.touch) script.Release(At(1), {300.0f, 200.0f});
    Step(2);
    keyed.Object().Destroy();
  }
}

// On the square screen the canvas is 960 units for 1000 pixels, a scale of 0.96. The touch at
// (250, 400) pixels therefore puts the base at (240, 384), and the resting height is 30 % of 960,
// which is 288.
TEST_F(JoystickDisplayTest, BaseFollowsTheJoystickCentreInCanvasUnits) {
  struct Case {
    const char* name;
    glm::ivec2 screen;
    bool canvasSet;            // otherwise the display finds the canvas above it
    glm::vec2 restingBase;     // after AttachController: x kept, y at 30 % of the canvas height
    glm::vec2 touchedBase;     // after a touch at (250, 400) px
  };
  const std::array<Case, 3> cases{{
      {"reference screen", {1280, 720}, true, {150.0f, 216.0f}, {250.0f, 400.0f}},
      {"square screen, canvas 960", {1000, 1000}, true, {150.0f, 288.0f}, {240.0f, 384.0f}},
      {"square screen, canvas found above", {1000, 1000}, false, {150.0f, 288.0f}, {240.0f, 384.0f}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.GetInput().SetScreenSize(c.screen);
    if (!c.canvasSet) display->canvas.Reset();
    VirtualJoystickController& fresh = MakeJoystick();
    Step();  // the joystick rests at (50 %, 30 %) of the screen from its first activation
    display->AttachController(&fresh);
    // Checked before another frame runs, so attaching alone has to place the base. Its x stays at
    // 150, although the joystick rests at half the screen width.
    ExpectPoint(base->anchoredPosition, c.restingBase);
    EXPECT_TRUE(hint->Object().ActiveSelf());

    script.Press(At(1), {250.0f, 400.0f}).Move(At(2), {250.0f, 500.0f}).Release(At(3), {250.0f, 500.0f});
    Step();
    ExpectPoint(base->anchoredPosition, c.touchedBase);
    EXPECT_FALSE(hint->Object().ActiveSelf()) << "the first touch hides the hint";
    Step();
    ExpectPoint(knob->LocalPosition(), {0.0f, 40.0f});  // a fifth of the display's 200 units
    // The finger has moved 100 pixels up, but the base marks the centre of the touch and must not
    // follow the drag.
    ExpectPoint(base->anchoredPosition, c.touchedBase);
    Step();
    ExpectPoint(knob->LocalPosition(), {0.0f, 0.0f});
    // Detaching comes first, so the display no longer drives the base and hint that are being
    // reset for the next case.
    display->AttachController(nullptr);
    hint->Object().SetActive(true);
    base->anchoredPosition = {150.0f, 0.0f};
    fresh.Object().Destroy();
  }
}

// The knob travels 40 units whatever the drag length or speed: two pixels to the left already give
// -40. Since it shows the move in the world and not the finger, an upward drag with the rig turned
// 90 degrees moves it right.
TEST_F(JoystickDisplayTest, KnobShowsTheWorldPlaneDirectionOfTheMove) {
  struct Case {
    const char* name;
    std::optional<float> rigYaw;  // degrees about up; none: no camera rig
    glm::vec2 drag;               // pixels
    float intensity;
    glm::vec2 knob;               // expected local position
  };
  // One axis of a diagonal knob offset, about 28.3, so the distance from the middle is still 40.
  const float diagonal = 40.0f * std::sqrt(0.5f);
  const std::array<Case, 5> cases{{
      {"up", std::nullopt, {0.0f, 50.0f}, 1.0f, {0.0f, 40.0f}},
      {"down-right at a third of the speed", std::nullopt, {30.0f, -30.0f}, 0.3f, {diagonal, -diagonal}},
      {"two pixels left", std::nullopt, {-2.0f, 0.0f}, 1.0f, {-40.0f, 0.0f}},
      {"up with the rig turned 90 shows right", 90.0f, {0.0f, 50.0f}, 1.0f, {40.0f, 0.0f}},
      {"right with the rig turned 90 shows down", 90.0f, {50.0f, 0.0f}, 1.0f, {0.0f, -40.0f}},
  }};
  Step();
  display->AttachController(joystick);
  const glm::vec2 down{500.0f, 300.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    joystick->ControlIntensity = c.intensity;
    if (c.rigYaw) {
      SceneObject& rig = engine.GetScene().CreateObject("CameraRig");
      rig.SetRotation(Euler(0.0f, *c.rigYaw, 0.0f));
      joystick->CamContainer = &rig;
    } else {
      // The joystick is shared by the cases, so a rig from an earlier one would otherwise go on
      // turning the move.
      joystick->CamContainer.Reset();
    }
    script.Press(At(1), down).Move(At(2), down + c.drag).Release(At(4), down + c.drag);
    // Stops in the drag frame, two frames before the lift; the next two steps reach the lift and
    // bring the knob back.
    Step(2);
    ExpectPoint(knob->LocalPosition(), c.knob);
    Step(2);
    ExpectPoint(knob->LocalPosition(), {0.0f, 0.0f});  // no move: back in the middle
  }
}

TEST_F(JoystickDisplayTest, UnattachedOrDetachedDisplayStaysPut) {
  struct Case {
    const char* name;
    bool attachThenDetach;
  };
  constexpr std::array<Case, 2> cases{{{"never attached", false}, {"detached", true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Step();
    if (c.attachThenDetach) {
      display->AttachController(joystick);
      display->AttachController(nullptr);
      // Attaching has already raised the base to the resting height, and detaching leaves it
      // there, so it is put back by hand before the check.
      base->anchoredPosition = {150.0f, 0.0f};
    }
    script.Press(At(1), {250.0f, 400.0f}).Move(At(2), {250.0f, 500.0f}).Release(At(3), {250.0f, 500.0f});
    Step(2);
    // Rules out an empty pass: the picture stays put because it is detached, not because the touch
    // failed to arrive.
    EXPECT_NE(joystick->state.move, glm::vec3(0.0f)) << "the joystick itself does steer";
    ExpectPoint(base->anchoredPosition, {150.0f, 0.0f});
    ExpectPoint(knob->LocalPosition(), {0.0f, 0.0f});
    EXPECT_TRUE(hint->Object().ActiveSelf());
    // Runs the frame in which the finger lifts, so the next case starts with no touch held.
    Step();
  }
  // Works with no controller attached, as the last case has left the display detached.
  display->HideHint();
  EXPECT_FALSE(hint->Object().ActiveSelf());
}

}  // namespace
}  // namespace tumble::test
