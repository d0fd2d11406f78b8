/*
 * Checks the picture countdown: three steps of a background and a numeral that fade in and out as
 * the timer reaches 3, 2 and 1, and a finger hint that plays beside them. The rig builds the scene
 * with recognisable starting values, and the tests then run frames of known length and compare
 * transparency, scale and position with values worked out from the tween curve. The tween system
 * has to exist for the pictures to move; following the timer works without it. The text label
 * starts as "ready" and is compared again in most tests to show that this display leaves it alone.
 */
#include "game/ui/CountDownDisplayWithImages.h"

#include "game/ui/TimerSource.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tween/TweenSystem.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace tumble::test {
namespace {

// Frames of an eighth of a second keep the phase times and the step boundaries exact in float.
constexpr float kStep = 0.125f;
constexpr glm::vec2 kControlStart{40.0f, -120.0f};
const glm::vec4 kSceneColour{0.2f, 0.4f, 0.6f, 1.0f};

using Alphas = std::array<float, 6>;  // BG3, N3, BG2, N2, BG1, N1

/// A picture countdown as a scene lays it out: six numeral pictures (the numerals as big text), the
/// joystick area holding the finger and its touch mark, a text label it must leave alone, and a timer
/// source. Built in one go, so the display's creation sees every part set.
struct ImagesRig {
  explicit ImagesRig(Engine& engine, bool withParts = true) : scene(engine.GetScene()) {
    // This object lives until the constructor returns, the early return included, so the display
    // is created after its fields have been filled in below.
    Scene::Build build(scene);
    SceneObject& root = scene.CreateObject("StartCountdown");
    display = &root.AddComponent<CountDownDisplayWithImages>();
    label = &scene.CreateObject("Digits", &root).AddComponent<TextLabel>();
    label->SetText("ready");
    display->timerField = label;
    source = &scene.CreateObject("LevelManager").AddComponent<TimerSource>();
    // Without parts the numeral and finger pointers stay null, so NumeralAlphas and FingerScale
    // must not be called on such a rig. The label and the timer source are set in both cases.
    if (!withParts) return;

    const char* names[] = {"BG3", "N3", "BG2", "N2", "BG1", "N1"};
    for (std::size_t i = 0; i < numerals.size(); ++i) {
      SceneObject& object = scene.CreateObject(names[i], &root);
      // Even positions are backgrounds, odd ones numerals. The casts are needed because the
      // conditional operator finds no common type for an Image and a TextLabel.
      Graphic& graphic = i % 2 == 0 ? static_cast<Graphic&>(object.AddComponent<Image>())
                                    : static_cast<Graphic&>(object.AddComponent<TextLabel>());
      // Neither white nor transparent, so the creation test can tell that the display has really
      // reset the colour.
      graphic.colour = kSceneColour;
      numerals[i] = &graphic;
    }
    display->BG3 = numerals[0];
    display->N3 = numerals[1];
    display->BG2 = numerals[2];
    display->N2 = numerals[3];
    display->BG1 = numerals[4];
    display->N1 = numerals[5];

    control = &scene.CreateObject("Joystick", &root).AddComponent<RectTransform>();
    control->anchoredPosition = kControlStart;
    fingerBox = &scene.CreateObject("FingerContainer", &control->Object()).AddComponent<RectTransform>();
    finger = &scene.CreateObject("Finger", &fingerBox->Object()).AddComponent<Image>();
    // The finger's 0.25 and the mark's 0.6 differ from the hint's resting values of 0 and 1, so a
    // test can see whether the hint has touched them.
    finger->SetAlpha(0.25f);
    touched = &scene.CreateObject("Touched", &control->Object()).AddComponent<Image>();
    touched->SetAlpha(0.6f);
    display->fingerImage = finger;
    display->touchedImage = touched;
    display->controlContainer = control;
    display->fingerContainer = fingerBox;
  }

  Alphas NumeralAlphas() const {
    Alphas alphas{};
    for (std::size_t i = 0; i < numerals.size(); ++i) alphas[i] = numerals[i]->Alpha();
    return alphas;
  }
  float FingerScale() const { return fingerBox->Object().LocalScale().x; }
  std::size_t Routines() const { return scene.Routines().RunningCount(); }

  Scene& scene;
  CountDownDisplayWithImages* display = nullptr;
  TextLabel* label = nullptr;
  TimerSource* source = nullptr;
  std::array<Graphic*, 6> numerals{};
  RectTransform* control = nullptr;
  RectTransform* fingerBox = nullptr;
  Image* finger = nullptr;
  Image* touched = nullptr;
};

void ExpectAlphas(const Alphas& actual, const Alphas& expected) {
  const char* names[] = {"BG3", "N3", "BG2", "N2", "BG1", "N1"};
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << names[i];
}

class CountDownDisplayWithImagesTest : public ::testing::Test {
protected:
  void Frame(float seconds = kStep) { engine.RunFrame(seconds); }

  Engine engine;
  // Declared between the engine and the rig: it needs the engine, and it is there before the
  // display is created. Members are destroyed in reverse order, so the rig goes first.
  TweenSystem tweens{engine};
  ImagesRig rig{engine};
};

TEST_F(CountDownDisplayWithImagesTest, CreationMakesTheNumeralsWhiteAndTransparentAndLeavesTheHintAlone) {
  for (const Graphic* numeral : rig.numerals) EXPECT_EQ(numeral->colour, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(rig.finger->Alpha(), 0.25f);
  EXPECT_EQ(rig.touched->Alpha(), 0.6f);
}

TEST_F(CountDownDisplayWithImagesTest, FingerHintPressesDragsUpAndLiftsOnceOver371Seconds) {
  // Differs from the creation spot in height, so the samples show the hint going back to that spot
  // before it drags.
  rig.control->anchoredPosition = {40.0f, 60.0f};  // moved since creation, as the last hint leaves it
  rig.source->SetTimer(10.0f);
  rig.display->SyncWithTimer(*rig.source);

  struct Sample {
    float at;  // seconds since the sync
    float finger;
    float touched;
    float scale;
    glm::vec2 control;
  };
  // Out-quad progress u (2 - u) throughout, the tween layer's default.
  const Sample samples[] = {
      {0.0f, 1.0f, 0.0f, 2.5f, {40.0f, 60.0f}},             // the instant steps only
      {0.3f, 1.0f, 0.0f, 1.2646f, {40.0f, -120.0f}},        // back to the creation spot, pressing
      {0.51f, 1.0f, 0.0f, 1.0f, {40.0f, -120.0f}},          // pressed; the mark starts to show
      {1.0f, 1.0f, 1.0f, 1.0f, {40.0f, -16.83f}},           // dragging: 0.19 s of 1 s
      {2.0f, 1.0f, 0.0025f, 1.0f, {40.0f, 180.0f}},         // dragged 300 up; the mark fading
      {2.6f, 0.3025f, 0.0f, 2.5f, {40.0f, 180.0f}},         // lifted; the finger fading
      {3.71f, 0.0f, 0.0f, 2.5f, {40.0f, 180.0f}},           // the pause is over
      {5.71f, 0.0f, 0.0f, 2.5f, {40.0f, 180.0f}},           // played once
  };
  float now = 0.0f;
  for (const Sample& sample : samples) {
    SCOPED_TRACE("at " + std::to_string(sample.at) + " s");
    // One frame covers the whole gap to the next sample. The first is zero seconds long, so it
    // runs the instant steps and leaves the control where it was.
    Frame(sample.at - now);
    now = sample.at;
    EXPECT_NEAR(rig.finger->Alpha(), sample.finger, 1e-3f);
    EXPECT_NEAR(rig.touched->Alpha(), sample.touched, 1e-3f);
    EXPECT_NEAR(rig.FingerScale(), sample.scale, 1e-3f);
    EXPECT_NEAR(rig.control->anchoredPosition.x, sample.control.x, 1e-2f);
    EXPECT_NEAR(rig.control->anchoredPosition.y, sample.control.y, 1e-2f);
  }
  // Two seconds past the end of the hint no tween is left, so it has not started over.
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_EQ(rig.label->Text(), "ready");
}

TEST_F(CountDownDisplayWithImagesTest, FromAboveThreeStepThreeShowsAtOnceThenTwoAndOneAsTheTimerReachesThem) {
  // Frame n reads 4 - (n - 1) / 8, so the timer is 2 in frame 17, 1 in frame 25 and below zero in
  // frame 34.
  rig.source->BeginPhase(4.0f, *rig.display);
  struct Row {
    int frame;  // 1: the frame the phase begins in
    float timer;
    Alphas alphas;
    bool following;
  };
  // A step's background fades in over 0.2 s: after one frame u is 0.125 / 0.2 = 0.625 and the
  // alpha 1 - 0.375² = 0.859375. The numeral follows over 0.3 s: at 0.375 s u is 0.175 / 0.3 and
  // the alpha 0.826389. The background then leaves over 0.3 s, so at 0.75 s it has (1/6)² =
  // 0.027778 left.
  const Row rows[] = {
      {1, 4.0f, {0.859375f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true},    // background fading in
      {3, 3.75f, {1.0f, 0.826389f, 0.0f, 0.0f, 0.0f, 0.0f}, true},   // numeral fading in
      {6, 3.375f, {0.027778f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true},  // background fading out
      {8, 3.125f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true},       // a second on: gone
      {16, 2.125f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true},      // nothing until 2
      {17, 2.0f, {0.0f, 0.0f, 0.859375f, 0.0f, 0.0f, 0.0f}, true},
      {19, 1.75f, {0.0f, 0.0f, 1.0f, 0.826389f, 0.0f, 0.0f}, true},
      {25, 1.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.859375f, 0.0f}, true},
      {33, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true},  // still reading at 0
      {34, -0.125f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, false},
  };
  int frame = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("frame " + std::to_string(row.frame));
    while (frame < row.frame) {
      Frame();
      ++frame;
    }
    // Exact comparison is possible because eighths have no rounding error in float. It is an
    // assertion since the expected alphas mean nothing at another time.
    ASSERT_EQ(rig.source->Timer(), row.timer);
    ExpectAlphas(rig.NumeralAlphas(), row.alphas);
    EXPECT_EQ(rig.Routines(), row.following ? 1u : 0u);
  }
  EXPECT_EQ(rig.label->Text(), "ready");
}

TEST(CountDownDisplayWithImagesShortStart, AtOrBelowOneOnlyStepOneIsSeenAfterTheFirstFrame) {
  for (const float start : {1.0f, 0.5f}) {
    SCOPED_TRACE("timer starts at " + std::to_string(start));
    // Built anew for both starting times, because a second phase on the same display would not
    // show step one again.
    Engine engine;
    TweenSystem tweens(engine);
    ImagesRig rig(engine);
    rig.source->BeginPhase(start, *rig.display);
    engine.RunFrame(kStep);
    ExpectAlphas(rig.NumeralAlphas(), {0.859375f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    // Step 3 completed, step 2 built and completed at once, step 1 built: all in one frame.
    engine.RunFrame(kStep);
    ExpectAlphas(rig.NumeralAlphas(), {0.0f, 0.0f, 0.0f, 0.0f, 0.859375f, 0.0f});
  }
}

TEST_F(CountDownDisplayWithImagesTest, ALaterPhaseRebuildsOnlyStepThreeAndReplaysTheHintFromTheCreationSpot) {
  rig.source->BeginPhase(3.0f, *rig.display);
  Frame();
  rig.display->SyncWithTimer(*rig.source);  // a restart while following keeps one follower
  EXPECT_EQ(rig.Routines(), 1u);
  // Forty frames are five seconds. The timer drops below zero in the phase's 26th frame, and the
  // hint of 3.71 s is over as well.
  for (int i = 0; i < 40; ++i) Frame();
  ASSERT_EQ(rig.Routines(), 0u);
  ExpectAlphas(rig.NumeralAlphas(), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  // The finished hint leaves the control 300 units up. The next phase must therefore start from
  // the remembered creation spot, or the drag would climb further with each replay.
  EXPECT_EQ(rig.control->anchoredPosition, kControlStart + glm::vec2(0.0f, 300.0f));

  rig.source->BeginPhase(3.0f, *rig.display);
  Frame();
  ExpectAlphas(rig.NumeralAlphas(), {0.859375f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(rig.finger->Alpha(), 1.0f);
  // With the press 0.5 s long, u is 0.23 and the progress 0.4071, so 1.5 * 0.4071 is taken off
  // 2.5.
  EXPECT_NEAR(rig.FingerScale(), 1.88935f, 1e-4f);  // 0.115 s into the press
  EXPECT_EQ(rig.control->anchoredPosition, kControlStart);

  // Keeps the highest alpha seen in the phase. The final values would be zero whether or not a
  // step had played, while the peaks show that just step three did.
  Alphas brightest{};
  for (int i = 0; i < 40 && rig.Routines() > 0; ++i) {
    Frame();
    const Alphas now = rig.NumeralAlphas();
    for (std::size_t j = 0; j < now.size(); ++j) brightest[j] = std::max(brightest[j], now[j]);
  }
  EXPECT_EQ(rig.Routines(), 0u);
  ExpectAlphas(brightest, {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
}

TEST(CountDownDisplayWithImagesWithoutTweens, FollowsTheTimerAndSaysOnceThatThePicturesStayStill) {
  // Capturing starts before the engine and the display exist, so messages from creation are
  // included.
  LogCapture log;
  Engine engine;
  ImagesRig rig(engine);
  for (int phase = 0; phase < 2; ++phase) {
    rig.source->BeginPhase(1.5f, *rig.display);
    // The first frame runs without asking for the routine count, since the phase begins in that
    // frame. After that the loop ends with the follower, or at 40 frames if it does not stop.
    for (int i = 0; i < 40 && (i == 0 || rig.Routines() > 0); ++i) engine.RunFrame(kStep);
    EXPECT_EQ(rig.Routines(), 0u);
  }
  // Counted over both phases, so a warning repeated at the second one would give 2.
  const auto mentions = std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLine& line) {
    return line.level == LogLevel::Warning && line.text.find("tween system") != std::string::npos;
  });
  EXPECT_EQ(mentions, 1);
  ExpectAlphas(rig.NumeralAlphas(), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(rig.finger->Alpha(), 0.25f);
  EXPECT_EQ(rig.control->anchoredPosition, kControlStart);
  EXPECT_EQ(rig.label->Text(), "ready");
}

TEST(CountDownDisplayWithImagesMissingParts, NamesEachMissingPartAndStillFollowsTheTimer) {
  LogCapture log;
  Engine engine;
  TweenSystem tweens(engine);
  ImagesRig rig(engine, false);
  for (const char* part : {"BG3", "N3", "BG2", "N2", "BG1", "N1", "fingerImage", "touchedImage", "controlContainer",
                           "fingerContainer"}) {
    // The semicolon closes the name, so a message about a longer name with the same beginning does
    // not match.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("no ") + part + ";")) << part;
  }
  rig.source->BeginPhase(2.5f, *rig.display);
  for (int i = 0; i < 40; ++i) engine.RunFrame(kStep);  // five seconds: past the hint too
  EXPECT_EQ(rig.Routines(), 0u);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // The label is set even on this rig, so the unchanged text shows that the display does not fall
  // back on it when its pictures are missing.
  EXPECT_EQ(rig.label->Text(), "ready");
}

}  // namespace
}  // namespace tumble::test
