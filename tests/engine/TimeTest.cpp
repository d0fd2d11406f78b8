/*
 * Checks how Time turns real frame lengths into scaled game time and whole physics steps of 1/60
 * s. BeginFrame takes the real seconds of a frame first, then TakePhysicsSteps returns the steps
 * it owes; a part of a step too short to run carries over to the next frame.
 */
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumble {
namespace {

TEST(Time, FixedStepsFollowGameTimeAndAreCapped) {
  struct Case {
    const char* name;
    float timeScale;
    std::vector<float> frames;  // real seconds of each frame
    std::vector<int> steps;     // physics steps each frame owes
  };
  // In the capped case, 1 s would owe 60 steps but gives 4. The next frame gives just its own 1,
  // so the other 56 were not carried over.
  const Case cases[] = {
      {"one step per 60 Hz frame", 1.0f, {1 / 60.0f, 1 / 60.0f, 1 / 60.0f}, {1, 1, 1}},
      {"two per 30 Hz frame", 1.0f, {1 / 30.0f, 1 / 30.0f}, {2, 2}},
      {"every other 120 Hz frame", 1.0f, {1 / 120.0f, 1 / 120.0f, 1 / 120.0f, 1 / 120.0f}, {0, 1, 0, 1}},
      {"a long frame is capped and its rest dropped", 1.0f, {1.0f, 1 / 60.0f}, {4, 1}},
      {"double speed", 2.0f, {1 / 60.0f}, {2}},
      {"paused", 0.0f, {1 / 60.0f, 1.0f}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Time for each case keeps leftover time from leaking into the next one.
    Time time;
    time.SetTimeScale(c.timeScale);
    std::vector<int> steps;
    for (float frame : c.frames) {
      time.BeginFrame(frame);
      steps.push_back(time.TakePhysicsSteps());
    }
    EXPECT_EQ(steps, c.steps);
  }
}

TEST(Time, DeltaIsScaledAndTheFixedStepInsidePhysics) {
  Time time;
  time.SetTimeScale(0.5f);
  time.BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
  EXPECT_DOUBLE_EQ(time.GameTime(), 0.05f);
  EXPECT_DOUBLE_EQ(time.RealTime(), 0.1f);
  // Inside a physics step the delta is the fixed 1/60 s, whatever the scale of 0.5 made of the
  // frame.
  time.SetInPhysicsStep(true);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 60.0f);
  EXPECT_EQ(time.FrameCount(), 1u);
}

}  // namespace
}  // namespace tumble
