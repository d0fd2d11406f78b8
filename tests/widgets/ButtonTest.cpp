/*
 * Checks how a button takes taps, tints its image, gives way to other buttons and answers the
 * submit key, using input that passes through the engine's real frame. A test queues a change of
 * the input state, the engine polls the backend during its frame, and the button's state and click
 * counters are read after that frame. Pointer positions use a 1280x720 screen, where one unit is
 * one pixel.
 */
#include "widgets/Button.h"

#include "widgets/Image.h"

#include "WidgetFixture.h"

#include "engine/Input.h"
#include "engine/InputBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tumble {
namespace {

// Hands the next frame's pointer and button edges to the engine's input at the start of that frame.
class NextFrameInput : public InputBackend {
public:
  // A queued change is applied once and then dropped, so a press is not repeated in the next
  // frame. A frame with nothing queued leaves the state as it was, which is how a key stays held.
  void Poll(Input& input, double) override {
    if (next) next(input);
    next = nullptr;
  }
  std::function<void(Input&)> next;
};

class ButtonTest : public ::testing::Test, public test::WidgetFixture {
protected:
  ButtonTest() { engine.SetInputBackend(&input); }
  // The backend is a member of this class and is destroyed before the engine in the base, so the
  // engine has to let go of it here.
  ~ButtonTest() override { engine.SetInputBackend(nullptr); }

  Button& MakeButton(const char* name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
    RectTransform& rect = MakeRect(name, at, size, parent);
    auto& image = rect.Object().AddComponent<Image>();
    auto& button = rect.Object().AddComponent<Button>();
    // The button tints the graphic named here, so without this line the tint test would have no
    // image to watch.
    button.targetGraphic = &image;
    return button;
  }
  /// One frame with the pointer going down at `down` (if any) and up at `up` (if any).
  void Frame(std::optional<glm::vec2> down, std::optional<glm::vec2> up) {
    // The points are captured by value because the function runs later, inside the engine's frame.
    // The press comes before the release, so one frame can hold a whole tap.
    input.next = [down, up](Input& state) {
      if (down) state.PointerPressed(*down);
      if (up) state.PointerReleased(*up);
    };
    engine.RunFrame(1.0f / 60.0f);
  }
  /// One frame that does `change` to the input first.
  void Frame(std::function<void(Input&)> change) {
    // An empty function is allowed: Frame(nullptr) runs a frame in which the input does not
    // change.
    input.next = std::move(change);
    engine.RunFrame(1.0f / 60.0f);
  }

  NextFrameInput input;
};

struct ClickCounter {
  void OnClick() { ++clicks; }
  int clicks = 0;
};

TEST_F(ButtonTest, ATapClicksOnlyWhenItStartsAndEndsOnTheButton) {
  // 200x100 centred at (640, 360): x 540..740, y 310..410.
  Button& button = MakeButton("Play", {640.0f, 360.0f}, {200.0f, 100.0f});
  ClickCounter counter;
  button.Clicked.Subscribe<&ClickCounter::OnClick>(counter);
  struct Case {
    const char* name;
    glm::vec2 down;
    glm::vec2 up;
    bool pressed;  // after the press
    int clicks;
  };
  // The edge case presses the lowest corner and releases on the highest, so all four sides count
  // as inside; one unit further left, at x 539, is outside.
  const Case cases[] = {
      {"down and up inside", {600.0f, 350.0f}, {700.0f, 400.0f}, true, 1},
      {"on the edge", {540.0f, 310.0f}, {740.0f, 410.0f}, true, 1},
      {"dragged off before the release", {600.0f, 350.0f}, {900.0f, 350.0f}, true, 0},
      {"pressed outside, released inside", {900.0f, 350.0f}, {600.0f, 350.0f}, false, 0},
      {"just outside", {539.0f, 350.0f}, {539.0f, 350.0f}, false, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    counter.clicks = 0;
    // Press and release get a frame each, so the pressed state can be read in between.
    Frame(test.down, std::nullopt);
    EXPECT_EQ(button.IsPressed(), test.pressed);
    Frame(std::nullopt, test.up);
    EXPECT_EQ(counter.clicks, test.clicks);
    EXPECT_FALSE(button.IsPressed());
  }
}

TEST_F(ButtonTest, ThePressTintsTheTargetUntilTheRelease) {
  Button& button = MakeButton("Play", {640.0f, 360.0f}, {200.0f, 100.0f});
  auto* image = button.GetComponent<Image>();
  image->colour = {1.0f, 0.5f, 0.0f, 1.0f};
  Frame(glm::vec2(640.0f, 360.0f), std::nullopt);
  EXPECT_EQ(image->colour, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f) * button.pressedTint);
  // The release is far from the button, so the colour has to come back even when the tap does not
  // click.
  Frame(std::nullopt, glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(image->colour, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
}

TEST_F(ButtonTest, OnlyTheTopmostShownInteractableButtonTakesThePoint) {
  Button& below = MakeButton("Below", {640.0f, 360.0f}, {400.0f, 200.0f});
  // Made later than the other button and centred on it, so it lies on top where they overlap. It
  // spans x 590..690 while the one below spans 440..840, which is why x 500 reaches only the lower
  // one.
  Button& above = MakeButton("Above", {640.0f, 360.0f}, {100.0f, 100.0f});
  const glm::vec2 middle{640.0f, 360.0f};
  EXPECT_EQ(widgets.ButtonAt(middle), &above);
  EXPECT_EQ(widgets.ButtonAt({500.0f, 360.0f}), &below);
  EXPECT_EQ(widgets.ButtonAt({100.0f, 100.0f}), nullptr);

  ClickCounter belowClicks;
  ClickCounter aboveClicks;
  below.Clicked.Subscribe<&ClickCounter::OnClick>(belowClicks);
  above.Clicked.Subscribe<&ClickCounter::OnClick>(aboveClicks);
  // A press and a release within a single frame still make one click, and it goes to the upper
  // button only.
  Frame(middle, middle);
  EXPECT_EQ(aboveClicks.clicks, 1);
  EXPECT_EQ(belowClicks.clicks, 0);

  // What is not interactable, not enabled or not shown lets the point through.
  above.interactable = false;
  EXPECT_EQ(widgets.ButtonAt(middle), &below);
  above.interactable = true;
  above.SetEnabled(false);
  EXPECT_EQ(widgets.ButtonAt(middle), &below);
  above.SetEnabled(true);
  above.Object().SetActive(false);
  EXPECT_EQ(widgets.ButtonAt(middle), &below);
  below.Object().SetActive(false);
  EXPECT_EQ(widgets.ButtonAt(middle), nullptr);

  // A button on a higher canvas is over every button of a lower one.
  below.Object().SetActive(true);
  // The upper button is still hidden here, so the new one competes with the lower button, which
  // covers the same point.
  SceneObject& popUp = engine.GetScene().CreateObject("PopUp");
  popUp.AddComponent<Canvas>().sortingOrder = 1;
  Button& onPopUp = MakeButton("Close", {640.0f, 360.0f}, {50.0f, 50.0f}, &popUp);
  EXPECT_EQ(widgets.ButtonAt(middle), &onPopUp);
}

TEST_F(ButtonTest, SubmitClicksAButtonThatAsksForItWhileShown) {
  Button& play = MakeButton("Play", {640.0f, 360.0f}, {200.0f, 100.0f});
  Button& other = MakeButton("Other", {100.0f, 100.0f}, {50.0f, 50.0f});
  play.clickOnSubmit = true;
  ClickCounter playClicks;
  ClickCounter otherClicks;
  play.Clicked.Subscribe<&ClickCounter::OnClick>(playClicks);
  other.Clicked.Subscribe<&ClickCounter::OnClick>(otherClicks);

  Frame([](Input& state) { state.KeyPressed(Key::Enter); });
  EXPECT_EQ(playClicks.clicks, 1);
  EXPECT_EQ(otherClicks.clicks, 0);
  Frame(nullptr);  // held, not pressed again
  // The release makes no click either; only the press counts.
  Frame([](Input& state) { state.KeyReleased(Key::Enter); });
  EXPECT_EQ(playClicks.clicks, 1);
  Frame([](Input& state) { state.PressButton(Input::kButtonSubmit); });  // a pad's confirm
  EXPECT_EQ(playClicks.clicks, 2);
  // Released so that the next press is a new one; otherwise the hidden button would not be put to
  // the test.
  Frame([](Input& state) { state.ReleaseButton(Input::kButtonSubmit); });

  play.Object().SetActive(false);
  Frame([](Input& state) { state.PressButton(Input::kButtonSubmit); });
  EXPECT_EQ(playClicks.clicks, 2);
  play.Click();  // hidden: no click
  EXPECT_EQ(playClicks.clicks, 2);
}

}  // namespace
}  // namespace tumble
