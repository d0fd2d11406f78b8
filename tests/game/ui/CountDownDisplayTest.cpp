/*
 * Checks the text countdown: how a time is written, how the display follows a timer from frame to
 * frame, and what ends or restarts the following. A sync writes the first reading at once and
 * leaves a routine running that reads the timer in later frames, so the number of running routines
 * tells whether the display still follows. The fixture's tests set the timer themselves before a
 * frame, while the last test takes it from a real match through its state changes.
 */
#include "game/ui/CountDownDisplay.h"

#include "game/match/ChickMatchRig.h"
#include "game/ui/TimerSource.h"

#include "engine/Engine.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

/// A text display and two timer sources, synchronised by hand between frames.
class CountDownDisplayTest : public ::testing::Test {
protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    Scene& scene = engine.GetScene();
    SceneObject& object = scene.CreateObject("GameCountDown");
    label = &scene.CreateObject("Digits", &object).AddComponent<TextLabel>();
    display = &object.AddComponent<CountDownDisplay>();
    display->timerField = label;
    source = &scene.CreateObject("LevelManager").AddComponent<TimerSource>();
    other = &scene.CreateObject("OtherManager").AddComponent<TimerSource>();
  }

  void Frame() { engine.RunFrame(kStep); }
  // The count covers the whole scene, so 1 means following and 0 means stopped just as long as
  // nothing else in the scene starts a routine.
  std::size_t Routines() { return engine.GetScene().Routines().RunningCount(); }

  Engine engine;
  TextLabel* label = nullptr;
  CountDownDisplay* display = nullptr;
  TimerSource* source = nullptr;
  TimerSource* other = nullptr;
};

TEST_F(CountDownDisplayTest, FormatsWholeSecondsRoundedUpAndTwoDecimalsNeverBelowZero) {
  struct Case {
    const char* name;
    bool continuous;
    float time;
    const char* text;
  };
  // Whole seconds round up, so 2.01 gives 3, and negative or undefined times give zero. With two
  // decimals, 0.125 is exact in float and therefore a true tie: it becomes 00.13, where rounding
  // ties to even would give 00.12. 9.996 is 999.6 hundredths, which rounds to 1000 and carries to
  // 10.00. Infinity is cut to a finite number with twelve zeros.
  const Case cases[] = {
      {"just over two is three", false, 2.01f, "3"},
      {"a fraction is one", false, 0.2f, "1"},
      {"whole stays", false, 3.0f, "3"},
      {"zero", false, 0.0f, "0"},
      {"two and a half", false, 2.5f, "3"},
      {"under half a second", false, 0.4f, "1"},
      {"match length", false, 90.0f, "90"},
      {"just below zero", false, -0.02f, "0"},
      {"negative zero", false, -0.0f, "0"},
      {"well below zero", false, -1.5f, "0"},
      {"not a time", false, std::numeric_limits<float>::quiet_NaN(), "0"},
      {"padded to two digits", true, 7.5f, "07.50"},
      {"two digits", true, 59.25f, "59.25"},
      {"three digits", true, 123.4f, "123.40"},
      {"two and a half", true, 2.5f, "02.50"},
      {"under half a second", true, 0.4f, "00.40"},
      {"zero", true, 0.0f, "00.00"},
      {"a half hundredth rounds away from zero", true, 0.125f, "00.13"},
      {"rounding carries into the seconds", true, 9.996f, "10.00"},
      {"below a half hundredth", true, 0.004f, "00.00"},
      {"just below zero", true, -0.02f, "00.00"},
      {"negative zero", true, -0.0f, "00.00"},
      {"well below zero", true, -12.75f, "00.00"},
      {"not a time", true, std::numeric_limits<float>::quiet_NaN(), "00.00"},
      {"endless", true, std::numeric_limits<float>::infinity(), "1000000000000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.continuous ? " (two decimals)" : " (whole seconds)"));
    display->Continuous = c.continuous;
    // The time has to be set before the sync, because no frame runs in this loop and the text
    // comes from the sync's own reading.
    source->SetTimer(c.time);
    display->SyncWithTimer(*source);  // the first reading is written at once
    EXPECT_EQ(label->Text(), c.text);
  }
}

TEST_F(CountDownDisplayTest, FollowsEveryFrameThroughZeroAndStopsAtTheFirstNegativeReading) {
  display->Continuous = true;
  source->SetTimer(0.5f);
  display->SyncWithTimer(*source);
  EXPECT_EQ(label->Text(), "00.50");

  struct Reading {
    float timer;  // set before the frame
    const char* text;
    bool following;  // after the frame
  };
  // Minus zero is not less than zero, so that row goes on following. The reading of -0.01 still
  // writes 00.00 in its own frame and then ends the routine, which is why the 5.0 after it has no
  // effect.
  const Reading readings[] = {
      {0.25f, "00.25", true},
      {0.0f, "00.00", true},
      {0.3f, "00.30", true},  // so 0 did not end it
      {-0.0f, "00.00", true},
      {0.2f, "00.20", true},
      {-0.01f, "00.00", false},
      {5.0f, "00.00", false},  // the last text stays
  };
  for (std::size_t i = 0; i < std::size(readings); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    source->SetTimer(readings[i].timer);
    Frame();
    EXPECT_EQ(label->Text(), readings[i].text);
    EXPECT_EQ(Routines(), readings[i].following ? 1u : 0u);
  }
}

TEST_F(CountDownDisplayTest, ASecondSyncFollowsTheNewManagerOnlyAndRestartsAFinishedDisplay) {
  source->SetTimer(10.0f);
  other->SetTimer(20.0f);
  display->SyncWithTimer(*source);
  EXPECT_EQ(label->Text(), "10");
  display->SyncWithTimer(*other);
  EXPECT_EQ(label->Text(), "20");
  // The second sync replaces the first follower instead of adding one beside it.
  EXPECT_EQ(Routines(), 1u);

  // The first manager's timer changes too, as a decoy: a follower left on it would write 7, while
  // 18.5 from the new manager rounds up to 19.
  source->SetTimer(7.0f);
  other->SetTimer(18.5f);
  Frame();
  EXPECT_EQ(label->Text(), "19");

  // A negative reading finishes the display, so the sync that follows has to start a new routine
  // and not just switch managers.
  other->SetTimer(-0.1f);
  Frame();
  EXPECT_EQ(label->Text(), "0");
  ASSERT_EQ(Routines(), 0u);

  // The first manager still has the 7 set above, which the new sync reads at once.
  display->SyncWithTimer(*source);
  EXPECT_EQ(label->Text(), "7");
  source->SetTimer(5.5f);
  Frame();
  EXPECT_EQ(label->Text(), "6");
  EXPECT_EQ(Routines(), 1u);
}

TEST_F(CountDownDisplayTest, AManagerThatGoesEndsTheFollowingAndLeavesTheText) {
  source->SetTimer(4.0f);
  display->SyncWithTimer(*source);
  Frame();
  source->Object().Destroy();
  // Two frames give the follower more than one chance to read a manager that is gone. The text has
  // to stay at 4 and the routine has to end.
  Frame();
  Frame();
  EXPECT_EQ(label->Text(), "4");
  EXPECT_EQ(Routines(), 0u);
}

TEST_F(CountDownDisplayTest, HidingTheDisplayStopsItAndTheTextKeepsTheLastReading) {
  source->SetTimer(4.0f);
  display->SyncWithTimer(*source);
  // Hidden before the timer changes, so a 2 in the text would mean that the display had read the
  // timer while inactive.
  display->Object().SetActive(false);
  source->SetTimer(2.0f);
  Frame();
  EXPECT_EQ(label->Text(), "4");
  EXPECT_EQ(Routines(), 0u);
}

/// Synchronises a display with its match manager on every state change, as the interface managers do.
struct SyncOnStateChange {
  CountDownDisplay* display = nullptr;
  const LevelManager* manager = nullptr;
  // The new state is ignored: whatever the change, the display starts again from the manager's
  // current timer.
  void OnState(GameState) { display->SyncWithTimer(*manager); }
};

TEST(CountDownDisplayInMatch, ReadsTheRealManagersTimerFromEachStateChangeOn) {
  ChickMatch match;
  Scene& scene = match.engine.GetScene();
  SceneObject& object = scene.CreateObject("CountDown");
  TextLabel& label = scene.CreateObject("Digits", &object).AddComponent<TextLabel>();
  CountDownDisplay& display = object.AddComponent<CountDownDisplay>();
  display.timerField = label;
  SyncOnStateChange relay{&display, match.manager};
  // Subscribed before PlayGame, so the change to the countdown already reaches the display.
  match.manager->GameStateChanged.Subscribe<&SyncOnStateChange::OnState>(relay);

  match.Frames(1);
  match.manager->PlayGame();
  ASSERT_TRUE(match.Announced(GameState::Countdown));
  EXPECT_EQ(label.Text(), "3");  // read when the state changed, before any frame

  std::vector<std::string> shown{label.Text()};
  // The limit of 400 frames lets a countdown that does not finish fail at the assertion below
  // instead of looping for good.
  for (int i = 0; i < 400 && !match.Announced(GameState::GamePlay); ++i) {
    match.Frames(1);
    // The state is checked again after the frame, because a change to play in that frame has
    // already put the match length into the label, and 30 does not belong to the countdown's
    // texts.
    if (!match.Announced(GameState::GamePlay) && label.Text() != shown.back()) shown.push_back(label.Text());
  }
  ASSERT_TRUE(match.Announced(GameState::GamePlay));
  EXPECT_EQ(label.Text(), "30");  // the rig's match length, read at the change
  // One text per whole second left, never a negative one.
  const std::vector<std::string> countdown{"3", "2", "1"};
  ASSERT_GE(shown.size(), countdown.size());
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3), countdown);
  // A 0 after the 1 is allowed but not required. Repeated texts are not stored, so the list is 3,
  // 2, 1 with at most one 0 behind it.
  for (std::size_t i = 3; i < shown.size(); ++i) EXPECT_EQ(shown[i], "0");
  // The relay is declared after the match and so is destroyed before it. Unsubscribing here ends
  // the calls while the relay still exists.
  match.manager->GameStateChanged.Unsubscribe<&SyncOnStateChange::OnState>(relay);
}

}  // namespace
}  // namespace tumble::test
