#include "game/ui/UIHowToView.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"
#include "game/ui/FingerHint.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Log.h"
#include "tween/TweenSystem.h"
#include "widgets/Button.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

// Frames of an eighth of a second keep the step times exact in float: the drag needs five of them.
constexpr float kStep = 0.125f;
constexpr int kFramesPerSecond = 8;
constexpr glm::vec2 kControlStart{0.0f, 110.0f};
constexpr glm::vec3 kDragging{0.0f, 0.0f, 1.0f};
constexpr int kPatience = 40;  // frames a timed step may take at most

/// The finger on the screen: what the next frame's poll does with the primary pointer.
class TestFinger : public InputBackend {
public:
  enum class Next { Nothing, Press, Release, Tap, Confirm };
  Next next = Next::Nothing;
  bool confirming = false;  // "Submit" held since the last poll

  void Poll(Input& input, double) override {
    const glm::vec2 at{640.0f, 200.0f};
    if (next == Next::Press || next == Next::Tap) input.PointerPressed(at);
    if (next == Next::Release || next == Next::Tap) input.PointerReleased(at);
    // Enter, or a pad's confirm: pressed for one poll.
    if (confirming) input.ReleaseButton(Input::kButtonSubmit);
    confirming = next == Next::Confirm;
    if (confirming) input.PressButton(Input::kButtonSubmit);
    next = Next::Nothing;
  }
};

/// The tutorial's interface as its scene lays it out, built in one go so the view's creation sees every
/// part: the guide text, the joystick area holding the touch mark and the finger, the okay button. The
/// character stands in on an inactive object and the controller never ticks, so the test writes the
/// control state the view reads.
struct HowToRig {
  explicit HowToRig(Engine& engine, bool withController = true) : scene(engine.GetScene()) {
    Scene::Build build(scene);
    SceneObject& root = scene.CreateObject("Tutorial");
    root.AddComponent<RectTransform>();
    view = &root.AddComponent<UIHowToView>();
    guide = &scene.CreateObject("Guide", &root).AddComponent<TextLabel>();
    control = &scene.CreateObject("Joystick", &root).AddComponent<RectTransform>();
    control->anchoredPosition = kControlStart;
    touched = &scene.CreateObject("Touched", &control->Object()).AddComponent<Image>();
    fingerBox = &scene.CreateObject("FingerBox", &control->Object()).AddComponent<RectTransform>();
    finger = &scene.CreateObject("Finger", &fingerBox->Object()).AddComponent<Image>();
    SceneObject& okayObject = scene.CreateObject("Okay", &root);
    okayObject.AddComponent<RectTransform>();
    okay = &okayObject.AddComponent<Button>();

    SceneObject& puppet = scene.CreateObject("Character");
    puppet.SetActive(false);
    character = &puppet.AddComponent<CharacterThirdPerson>();
    SceneObject& pad = scene.CreateObject("PlayerController");
    pad.SetActive(false);
    joystick = &pad.AddComponent<VirtualJoystickControllerWithAction>();

    view->okayButton = &okayObject;
    view->fingerImage = finger;
    view->touchedImage = touched;
    view->controlContainer = control;
    view->fingerContainer = fingerBox;
    view->guideText = guide;
    view->character = character;
    if (withController) view->controller = joystick;
  }

  std::string Guide() const { return guide->Text(); }
  bool ControlShown() const { return control->Object().ActiveSelf(); }
  bool OkayShown() const { return okay->Object().ActiveSelf(); }

  Scene& scene;
  UIHowToView* view = nullptr;
  TextLabel* guide = nullptr;
  RectTransform* control = nullptr;
  RectTransform* fingerBox = nullptr;
  Image* finger = nullptr;
  Image* touched = nullptr;
  Button* okay = nullptr;
  CharacterThirdPerson* character = nullptr;
  VirtualJoystickControllerWithAction* joystick = nullptr;
};

class UIHowToViewTest : public ::testing::Test {
protected:
  UIHowToViewTest() { engine.SetInputBackend(&finger); }

  void Frame(TestFinger::Next touch = TestFinger::Next::Nothing) {
    finger.next = touch;
    engine.RunFrame(kStep);
    if (rig.Guide() != guides.back()) guides.push_back(rig.Guide());
  }
  /// Frames until the guide reads `text`; fails the test when it does not within kPatience frames.
  void RunUntil(const std::string& text) {
    for (int i = 0; i < kPatience && rig.Guide() != text; ++i) Frame();
    ASSERT_EQ(rig.Guide(), text);
  }
  /// From the start through the tap and four frames of dragging (half a second, not yet enough): the next
  /// frame begins the release step.
  void RunToTheLastDragFrame() {
    RunUntil("Tap screen");
    rig.joystick->state.move = kDragging;
    Frame(TestFinger::Next::Press);
    for (int i = 1; i < 5; ++i) Frame();
    ASSERT_EQ(rig.Guide(), "Drag to move");
  }
  void RunToRelease() {
    RunToTheLastDragFrame();
    Frame();
    ASSERT_EQ(rig.Guide(), "Release to shoot");
  }
  /// Frames, with the pointer left alone, until the okay button shows.
  void RunToOkay() {
    for (int i = 0; i < kPatience && !rig.OkayShown(); ++i) Frame();
    ASSERT_TRUE(rig.OkayShown());
  }

  Engine engine;
  TweenSystem tweens{engine};
  TestFinger finger;
  HowToRig rig{engine};
  std::vector<std::string> guides{rig.Guide()};
};

TEST_F(UIHowToViewTest, CreationShowsReadyHidesTheOkayButtonAndHandsTheCharacterToTheJoystickAtActivation) {
  EXPECT_EQ(rig.Guide(), "Ready");
  EXPECT_FALSE(rig.OkayShown());
  EXPECT_EQ(rig.character->userControl(), nullptr);
  Frame();
  EXPECT_EQ(rig.character->userControl(), rig.joystick);
  EXPECT_EQ(rig.joystick->LinkedCharacter(), rig.character);
}

TEST_F(UIHowToViewTest, TheGuideWalksThroughTheStepsInOrderAndTheTapStepBeginsAfterOneSecond) {
  int frames = 0;
  while (rig.Guide() == "Ready" && frames < kPatience) {
    Frame();
    ++frames;
  }
  // Started in the first frame; one second on.
  EXPECT_EQ(frames, 1 + kFramesPerSecond);
  rig.joystick->state.move = kDragging;
  Frame(TestFinger::Next::Press);
  RunUntil("Release to shoot");
  rig.joystick->state.action = true;
  RunToOkay();
  EXPECT_EQ(guides, (std::vector<std::string>{"Ready", "Tap screen", "Drag to move", "Release to shoot", "Great job"}));
}

/// A touch that must not start the drag step, and what the finger does before the tap step shows.
struct TapCase {
  const char* name;
  TestFinger::Next beforeTapStep;  // in the last frame of "Ready"
  bool heldIntoTapStep;
};

void PrintTo(const TapCase& tapCase, std::ostream* out) { *out << tapCase.name; }

class UIHowToViewTapTest : public UIHowToViewTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UIHowToViewTapTest, OnlyAPressThatBeginsDuringTheTapStepCounts) {
  // The routine starts in the first frame, so the eighth is the last of "Ready".
  for (int i = 1; i < kFramesPerSecond; ++i) Frame();
  Frame(GetParam().beforeTapStep);
  ASSERT_EQ(rig.Guide(), "Ready");
  Frame();
  ASSERT_EQ(rig.Guide(), "Tap screen");
  for (int i = 0; i < 2 * kFramesPerSecond; ++i) Frame();
  EXPECT_EQ(rig.Guide(), "Tap screen");
  if (GetParam().heldIntoTapStep) Frame(TestFinger::Next::Release);
  Frame(TestFinger::Next::Tap);
  EXPECT_EQ(rig.Guide(), "Drag to move");
}

INSTANTIATE_TEST_SUITE_P(Touches, UIHowToViewTapTest,
                         ::testing::Values(TapCase{"TapDuringReady", TestFinger::Next::Tap, false},
                                           TapCase{"PressHeldFromReady", TestFinger::Next::Press, true},
                                           TapCase{"ConfirmDuringReady", TestFinger::Next::Confirm, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A player on a pad or the keyboard alone has no pointer to tap with: the confirm button (a pad's south
// button, Enter) taps for them; the stick or the arrows drag and the dash button releases.
TEST_F(UIHowToViewTest, AConfirmPressTapsForAPlayerWithoutAPointer) {
  RunUntil("Tap screen");
  Frame(TestFinger::Next::Confirm);
  EXPECT_EQ(rig.Guide(), "Drag to move");
}

/// The joystick's move frame by frame from the tap ('1' moving, '0' still), and the frame whose start
/// goes on to the release step (-1: none).
struct DragCase {
  const char* name;
  const char* moves;
  int releaseAt;
};

void PrintTo(const DragCase& dragCase, std::ostream* out) {
  *out << dragCase.name << " (" << dragCase.moves << ")";
}

class UIHowToViewDragTest : public UIHowToViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UIHowToViewDragTest, OnlyMoreThanHalfASecondOfUnbrokenDraggingGoesOn) {
  RunUntil("Tap screen");
  const std::string moves = GetParam().moves;
  int releaseAt = -1;
  for (std::size_t i = 0; i < moves.size() && releaseAt < 0; ++i) {
    rig.joystick->state.move = moves[i] == '1' ? kDragging : glm::vec3(0.0f);
    Frame(i == 0 ? TestFinger::Next::Press : TestFinger::Next::Nothing);
    if (rig.Guide() == "Release to shoot") releaseAt = static_cast<int>(i);
  }
  EXPECT_EQ(releaseAt, GetParam().releaseAt);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, UIHowToViewDragTest,
    ::testing::Values(DragCase{"FiveFramesFromTheTap", "111111", 5},
                      DragCase{"HalfASecondIsNotEnough", "11110000", -1},
                      DragCase{"AStillFrameStartsTheTimeAgain", "1110111110", 9},
                      DragCase{"StillAtTheTapThenFiveFrames", "01111111", 6}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

/// When the action comes, in frames from the first frame of the release step.
struct ReleaseCase {
  const char* name;
  int actionAt;
};

void PrintTo(const ReleaseCase& releaseCase, std::ostream* out) { *out << releaseCase.name; }

class UIHowToViewReleaseTest : public UIHowToViewTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(UIHowToViewReleaseTest, TheActionEndsTheStepInItsFrameAndThePraiseComesASecondLater) {
  RunToTheLastDragFrame();
  const int actionAt = GetParam().actionAt;
  int frames = 0;  // from the first frame of the release step
  for (; frames < kPatience && rig.Guide() != "Great job"; ++frames) {
    if (frames == actionAt) rig.joystick->state.action = true;
    Frame();
    if (frames == 0) {
      EXPECT_EQ(rig.Guide(), "Release to shoot");
    }
    if (frames == actionAt) {
      // The release hint jumped to its end: the finger lifted and faded.
      EXPECT_EQ(rig.finger->Alpha(), 0.0f);
      EXPECT_EQ(rig.fingerBox->Object().LocalScale().x, finger_hint::kLiftedScale);
    }
  }
  // The praise a second after the frame that saw the action.
  EXPECT_EQ(frames, actionAt + 1 + kFramesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Actions, UIHowToViewReleaseTest,
                         ::testing::Values(ReleaseCase{"AlreadySetWhenTheStepBegins", 0},
                                           ReleaseCase{"ThreeFramesLater", 3}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(UIHowToViewTest, ThePraiseHidesTheJoystickAreaThenTheOkayButtonComesWithTheHintOnRepeat) {
  RunToRelease();
  rig.joystick->state.action = true;
  RunUntil("Great job");
  EXPECT_FALSE(rig.ControlShown());
  EXPECT_FALSE(rig.OkayShown());
  for (int i = 1; i < kFramesPerSecond; ++i) Frame();
  EXPECT_FALSE(rig.ControlShown());
  Frame();
  EXPECT_TRUE(rig.OkayShown());
  EXPECT_TRUE(rig.ControlShown());

  // The countdown's hint (3.71 s a round), dragging the area from where it was made to 300 up, round after
  // round.
  int tops = 0;
  int backs = 0;
  bool up = false;
  for (int i = 0; i < 3 * 4 * kFramesPerSecond; ++i) {
    Frame();
    const float y = rig.control->anchoredPosition.y;
    if (!up && y >= kControlStart.y + finger_hint::kDragDistance - 1e-3f) {
      up = true;
      ++tops;
    } else if (up && y <= kControlStart.y + 1e-3f) {
      up = false;
      ++backs;
    }
  }
  EXPECT_GE(tops, 3);
  EXPECT_GE(backs, 2);
  EXPECT_EQ(rig.Guide(), "Great job");
}

TEST_F(UIHowToViewTest, TheOkayButtonAsksForTheSoccerMatch) {
  bool built = false;
  engine.RegisterScene(std::string(UIHowToView::kNextScene), [&built](Scene&) { built = true; });
  RunToRelease();
  rig.joystick->state.action = true;
  RunToOkay();
  rig.okay->Click();
  EXPECT_FALSE(built);  // at the end of the frame
  engine.RunFrame(kStep);  // not Frame(): the rig's objects go with the scene
  EXPECT_TRUE(built);
  EXPECT_EQ(engine.GetScene().Name(), UIHowToView::kNextScene);
}

TEST(UIHowToViewReferences, AMissingControllerIsNamedAndNothingStarts) {
  LogCapture log;
  Engine engine;
  TweenSystem tweens(engine);
  HowToRig rig(engine, false);
  for (int i = 0; i < 3 * kFramesPerSecond; ++i) engine.RunFrame(kStep);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "controller"));
  EXPECT_EQ(rig.Guide(), "Ready");
  EXPECT_EQ(rig.character->userControl(), nullptr);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace tumble::test
