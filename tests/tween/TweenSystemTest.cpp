/*
 * Drives tweens, sequences and shakes through whole engine frames and compares the driven
 * variables with values worked out by hand. A test starts tweens on local variables, lets the
 * fixture run frames of a quarter second, and reads the variables, the handles and the count of
 * active tweens afterwards. Callbacks leave their trace in counters or in the shared journal,
 * which shows their order as well as their number. The shake tests use 1/60 s frames and an engine
 * of their own for each run, so that a seed can be replayed.
 */
#include "tween/TweenSystem.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace tumble {
namespace {

// Frames of a quarter second keep every sampled time exact in float.
constexpr float kQuarter = 0.25f;

class TweenFixture : public ::testing::Test {
protected:
  // Tweens move only as the engine runs frames, so simulated time is count * seconds: Frame(2) is
  // half a second.
  void Frame(int count = 1, float seconds = kQuarter) {
    for (int i = 0; i < count; ++i) engine.RunFrame(seconds);
  }
  /// A linear tween of `value` to `end` over `duration` seconds.
  TweenHandle Linear(float& value, float end, float duration) {
    // Both functions hold a reference to the variable, so it must outlive the tween or the last
    // frame that runs it.
    return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }

  // The order of these members matters: the tween system is built on the engine, so the engine
  // must be constructed first and destroyed last.
  Engine engine;
  TweenSystem tweens{engine};
  std::vector<std::string> journal;
};

TEST_F(TweenFixture, FoundThroughTheEngine) { EXPECT_EQ(TweenSystem::Of(engine), &tweens); }

TEST_F(TweenFixture, EveryValueKindMovesFromItsStartToItsEnd) {
  float alpha = 1.0f;
  glm::vec2 offset(0.0f, 2.0f);
  glm::vec3 position(1.0f, 1.0f, 1.0f);
  glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
  tweens.To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return offset; }, [&](const glm::vec2& v) { offset = v; }, glm::vec2(4.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);
  tweens.To([&] { return position; }, [&](const glm::vec3& v) { position = v; }, glm::vec3(3.0f, -1.0f, 5.0f), 1.0f)
      .SetEase(Ease::Linear);
  tweens.To([&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, glm::vec4(0.0f, 1.0f, 0.5f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);

  // Half of the one-second duration, so each component is midway: the offset goes from (0, 2) to
  // (4, 0) and stands at (2, 1).
  Frame(2);
  EXPECT_EQ(alpha, 0.5f);
  EXPECT_EQ(offset, glm::vec2(2.0f, 1.0f));
  EXPECT_EQ(position, glm::vec3(2.0f, 0.0f, 3.0f));
  EXPECT_EQ(colour, glm::vec4(0.5f, 0.5f, 0.25f, 0.5f));
  // The last frame must write the exact end values, and finished tweens leave the active count.
  Frame(2);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(offset, glm::vec2(4.0f, 0.0f));
  EXPECT_EQ(position, glm::vec3(3.0f, -1.0f, 5.0f));
  EXPECT_EQ(colour, glm::vec4(0.0f, 1.0f, 0.5f, 0.0f));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, WithoutAnEaseItEasesOutQuadratically) {
  float value = 0.0f;
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 8.0f, 1.0f);
  const float expected[] = {3.5f, 6.0f, 7.5f, 8.0f};  // 8 * t (2 - t)
  for (const float want : expected) {
    Frame();
    // For example, at the first frame t is 0.25 and 8 * 0.25 * 1.75 = 3.5.
    EXPECT_FLOAT_EQ(value, want);
  }
}

TEST_F(TweenFixture, DelayHoldsTheTweenAndItsStartIsReadWhenItStarts) {
  float value = 0.0f;
  int completions = 0;
  TweenHandle tween = Linear(value, 10.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completions; });
  Frame();
  EXPECT_EQ(value, 0.0f);
  value = 2.0f;  // changed by someone else while the tween waits
  // The second frame reaches the 0.5 s delay with no progress yet, so the tween reads 2 as its
  // start. The remaining 8 units then take four frames, 2 units each. A start read at creation
  // would have been 0.
  const float expected[] = {2.0f, 4.0f, 6.0f, 8.0f, 10.0f};
  for (const float want : expected) {
    Frame();
    EXPECT_EQ(value, want);
  }
  EXPECT_FALSE(tween.IsActive());
  // A further second shows that the completion is not called again.
  Frame(4);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, SequenceTimelineFrameByFrame) {
  float value = 0.0f;
  // Both tweens drive the same variable, which works because the second one reads its start only
  // when its turn comes.
  TweenHandle rise = Linear(value, 1.0f, 0.5f).OnComplete([&] { journal.push_back("rise"); });
  TweenHandle fall = Linear(value, 0.0f, 0.5f).OnComplete([&] { journal.push_back("fall"); });
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(rise)
      .AppendInterval(0.5f)
      .Append(fall)
      .AppendCallback([&] { journal.push_back("callback"); })
      .OnComplete([&] { journal.push_back("sequence"); });
  // 0.5 s up, 0.5 s of pause and 0.5 s down. The callback step takes no time.
  EXPECT_EQ(sequence.Duration(), 1.5f);
  // Tweens that joined the sequence are no longer counted by themselves.
  EXPECT_EQ(tweens.ActiveCount(), 1u);

  struct Expect {
    float value;
    std::vector<std::string> journal;
  };
  const Expect frames[] = {
      {0.5f, {}},
      {1.0f, {"rise"}},
      {1.0f, {"rise"}},
      {3.0f, {"rise"}},  // the second tween starts here and reads the 3 written below
      {1.5f, {"rise"}},
      {0.0f, {"rise", "fall", "callback", "sequence"}},
  };
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    // Written before the frame that reaches 1.0 s, where the second tween starts. One frame later
    // it is halfway from 3 to 0, at 1.5.
    if (i == 3) value = 3.0f;
    Frame();
    EXPECT_EQ(value, frames[i].value);
    // In the last frame the order is fixed: the step's own completion, then the callback appended
    // after it, then the completion of the sequence.
    EXPECT_EQ(journal, frames[i].journal);
  }
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(rise.IsActive());
  Frame(4);
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(TweenFixture, InsertStartsATweenAtItsTimeAndStretchesTheTimeline) {
  float x = 0.0f;
  float y = 5.0f;
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(Linear(x, 1.0f, 1.0f)).Insert(0.5f, Linear(y, 1.0f, 0.5f));
  // The inserted tween ends at 0.5 + 0.5 = 1.0 s, level with the appended one, so the timeline
  // does not grow.
  EXPECT_EQ(sequence.Duration(), 1.0f);
  Frame();
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(y, 5.0f);
  // The inserted tween has not started at 0.25 s, so it takes this 3 as its start at 0.5 s. At
  // 0.75 s it is halfway from 3 to 1, which is 2.
  y = 3.0f;
  Frame(2);
  EXPECT_EQ(x, 0.75f);
  EXPECT_EQ(y, 2.0f);
  Frame();
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_FALSE(sequence.IsActive());

  float z = 0.0f;
  SequenceHandle longer = tweens.Sequence();
  longer.Append(Linear(z, 1.0f, 0.5f)).Insert(2.0f, Linear(z, 4.0f, 0.25f));
  // The inserted tween ends at 2.0 + 0.25 s, beyond the 0.5 s appended before it, and the later
  // end sets the duration.
  EXPECT_EQ(longer.Duration(), 2.25f);
}

TEST_F(TweenFixture, ASequenceRefusesTweensThatAreNotFreeToJoin) {
  float running = 0.0f;
  float owned = 0.0f;
  TweenHandle started = Linear(running, 1.0f, 1.0f);
  // One frame is enough to make this tween a running one, which can no longer join a sequence.
  Frame();
  SequenceHandle first = tweens.Sequence();
  TweenHandle taken = Linear(owned, 1.0f, 0.5f);
  first.Append(taken);
  SequenceHandle second = tweens.Sequence();
  // Four refusals in a row: a tween already running, one owned by another sequence, an empty
  // handle and the sequence itself. The calls still chain, and none of them adds time.
  second.Append(started).Append(taken).Append(TweenHandle()).Append(second);
  EXPECT_EQ(second.Duration(), 0.0f);
  EXPECT_EQ(first.Duration(), 0.5f);
  Frame();
  EXPECT_EQ(running, 0.5f);  // still runs on its own
  // One frame is half of its 0.5 s; a second owner advancing it too would have brought it to 1.
  EXPECT_EQ(owned, 0.5f);    // run once, by the first sequence
  // With no step accepted, the sequence is over after its first frame.
  EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenFixture, TweenLoopsRestartFromTheStartValue) {
  float value = 0.0f;
  int completions = 0;
  Linear(value, 4.0f, 0.5f).SetLoops(2).OnComplete([&] { ++completions; });
  // A round lasts two frames. The end of the first round writes the start value 0 and not 4; the
  // end value is kept only after the last round.
  const float expected[] = {2.0f, 0.0f, 2.0f, 4.0f, 4.0f};
  for (const float want : expected) {
    Frame();
    EXPECT_EQ(value, want);
  }
  EXPECT_EQ(completions, 1);

  float forever = 0.0f;
  TweenHandle endless = Linear(forever, 4.0f, 0.5f).SetLoops(-1).OnComplete([&] { ++completions; });
  // 10.25 s are twenty full rounds of 0.5 s and half of another, which leaves the value halfway,
  // at 2.
  Frame(41);
  EXPECT_TRUE(endless.IsActive());
  EXPECT_EQ(forever, 2.0f);
  // A count of -1 never ends by itself, and a plain Kill does not call the completion, so the
  // counter keeps the 1 from the tween above.
  endless.Kill();
  EXPECT_FALSE(endless.IsActive());
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, SequenceLoopsPutStepsBackBeforeEachRound) {
  float value = 0.0f;
  int rounds = 0;
  int completions = 0;
  SequenceHandle twice = tweens.Sequence();
  // A round is 0.75 s, or three frames: one of pause and two of movement.
  twice.AppendInterval(0.25f)
      .Append(Linear(value, 1.0f, 0.5f))
      .AppendCallback([&] { ++rounds; })
      .SetLoops(2)
      .OnComplete([&] { ++completions; });
  // The end of the first round puts the value back to 0 before the pause of the second.
  const float expected[] = {0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f};
  for (const float want : expected) {
    Frame();
    EXPECT_EQ(value, want);
  }
  // The callback step runs once in each round, while the completion waits for the last one.
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(completions, 1);

  float spin = 0.0f;
  rounds = 0;
  SequenceHandle endless = tweens.Sequence();
  endless.Append(Linear(spin, 1.0f, 0.5f)).AppendCallback([&] { ++rounds; }).SetLoops(-1);
  Frame(20);  // five seconds: ten rounds
  EXPECT_EQ(rounds, 10);
  EXPECT_TRUE(endless.IsActive());
  endless.Kill();
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, CompleteAndKillWritesRemainingEndValuesAndOnlyTheFinalCallback) {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  SequenceHandle sequence = tweens.Sequence();
  TweenHandle second = Linear(b, 2.0f, 0.5f).OnComplete([&] { journal.push_back("b"); });
  sequence.Append(Linear(a, 1.0f, 0.5f).OnComplete([&] { journal.push_back("a"); }))
      .Append(second)
      .AppendCallback([&] { journal.push_back("callback"); })
      .Append(Linear(c, 3.0f, 0.5f).OnComplete([&] { journal.push_back("c"); }))
      .OnComplete([&] { journal.push_back("sequence"); });
  // At 0.75 s the first tween is done, the second is halfway to 2, and the third has not started.
  Frame(3);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_TRUE(second.IsActive());  // a step's handle stands for its sequence

  // Completing through the handle of one step completes the whole sequence. The end values of the
  // running and the waiting step are written, but their own callbacks and the callback step are
  // skipped. The journal gains only the sequence's entry; "a" was already there from its normal
  // end at 0.5 s.
  second.Kill(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, 3.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "sequence"}));
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(second.IsActive());

  // Values no tween here would write, so a late write from the finished sequence would show, both
  // during the frames and at the second Kill.
  a = b = c = -1.0f;
  Frame(8);
  sequence.Kill(true);
  EXPECT_EQ(a, -1.0f);
  EXPECT_EQ(b, -1.0f);
  EXPECT_EQ(c, -1.0f);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TweenFixture, CompleteAndKillOfAWaitingTweenWritesItsEnd) {
  float value = 0.0f;
  int completions = 0;
  TweenHandle tween = Linear(value, 5.0f, 1.0f).SetDelay(10.0f).OnComplete([&] { ++completions; });
  Frame();
  // The tween is still 9.75 s from starting. Completing it skips the rest of the delay as well as
  // the movement.
  tween.Kill(true);
  EXPECT_EQ(value, 5.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, KillWithoutCompleteLeavesTheValueAndCallsNothing) {
  float value = 0.0f;
  int completions = 0;
  TweenHandle tween = Linear(value, 4.0f, 1.0f).OnComplete([&] { ++completions; });
  Frame(2);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  Frame(4);
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(completions, 0);
  tween.Kill(true);  // finished handles do nothing, even when asked to complete
  // A handle that was never given a tween accepts the call as well.
  TweenHandle().Kill(true);
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenFixture, AStaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
  float first = 0.0f;
  float second = 0.0f;
  // Lasts a single frame, so its record is free again before the next tween is made.
  TweenHandle old = Linear(first, 1.0f, 0.25f);
  Frame();
  ASSERT_FALSE(old.IsActive());
  TweenHandle fresh = Linear(second, 1.0f, 1.0f);
  // Neither call may touch the new tween: the kill would end it at 1, and the delay would hold it
  // at 0 after the next frame.
  old.Kill(true);
  old.SetDelay(5.0f);
  EXPECT_TRUE(fresh.IsActive());
  Frame();
  EXPECT_EQ(second, 0.25f);
}

TEST_F(TweenFixture, DestroyingTheLinkedObjectKillsSilently) {
  SceneObject& box = engine.GetScene().CreateObject("Box");
  int completions = 0;
  TweenHandle move = tweens.MoveTo(box, glm::vec3(4.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completions;
  });
  SceneObject& crate = engine.GetScene().CreateObject("Crate");
  float other = 0.0f;
  SequenceHandle sequence = tweens.Sequence();
  // The step that drives the crate begins only at 0.5 s, so the crate is destroyed while that step
  // is still waiting. Losing the object of one step ends the whole sequence.
  sequence.Append(Linear(other, 1.0f, 0.5f)).Append(tweens.ScaleTo(crate, 2.0f, 1.0f)).OnComplete([&] {
    ++completions;
  });
  Frame();
  EXPECT_EQ(box.LocalPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
  box.Destroy();
  crate.Destroy();
  // Two more seconds are longer than either timeline, so a completion that was merely postponed
  // would have been counted by now.
  Frame(8);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, SceneObjectMakersDriveScaleAndPosition) {
  SceneObject& box = engine.GetScene().CreateObject("Box");
  box.SetLocalPosition(glm::vec3(0.0f, 2.0f, 0.0f));
  // Two tweens may drive one object side by side, each writing its own property. Half a second
  // takes the scale from 1 to 2 and z from 0 to 2.
  tweens.ScaleTo(box, 3.0f, 1.0f).SetEase(Ease::Linear);
  tweens.MoveTo(box, glm::vec3(0.0f, 2.0f, 4.0f), 1.0f).SetEase(Ease::Linear);
  Frame(2);
  EXPECT_EQ(box.LocalScale(), glm::vec3(2.0f));
  EXPECT_EQ(box.LocalPosition(), glm::vec3(0.0f, 2.0f, 2.0f));
}

TEST_F(TweenFixture, APausedGameHoldsTweens) {
  float value = 0.0f;
  TweenHandle tween = Linear(value, 4.0f, 1.0f);
  Frame();
  engine.GetTime().SetTimeScale(0.0f);
  // Two and a half seconds of frames, more than the whole tween, add nothing at a time scale of 0.
  // Progress resumes from where it stood: 1, then 2.
  Frame(10);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(tween.IsActive());
  engine.GetTime().SetTimeScale(1.0f);
  Frame();
  EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenFixture, OnCompleteMayStartTheNextTween) {
  float value = 0.0f;
  // The new tween is started while the old one is being completed. It is not advanced in that same
  // frame, so the value is still 1 after it and 0.5 one frame later.
  Linear(value, 1.0f, 0.25f).OnComplete([&] { Linear(value, 0.0f, 0.5f); });
  Frame();
  EXPECT_EQ(value, 1.0f);
  Frame();
  EXPECT_EQ(value, 0.5f);
  Frame();
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

/// Samples a shake of strength (0.5, 0.25, 0) from (1, 2, 3) for one second at 1/60 s frames.
std::vector<glm::vec3> ShakeSamples(std::uint32_t seed, float randomness) {
  // A new engine for each call gives the random numbers the same beginning, so equal arguments
  // must give equal samples.
  Engine engine(EngineOptions{.seed = seed});
  TweenSystem tweens(engine);
  glm::vec3 position(1.0f, 2.0f, 3.0f);
  tweens.Shake([&] { return position; }, [&](const glm::vec3& v) { position = v; }, 1.0f,
               glm::vec3(0.5f, 0.25f, 0.0f), 12.0f, randomness);
  std::vector<glm::vec3> samples;
  // 60 frames fill the second; the other ten sample the position after the shake has ended.
  for (int i = 0; i < 70; ++i) {
    engine.RunFrame(1.0f / 60.0f);
    samples.push_back(position);
  }
  return samples;
}

TEST(TweenShake, JigglesWithinItsStrengthEndsAtTheStartAndReplays) {
  for (const float randomness : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(randomness);
    const std::vector<glm::vec3> samples = ShakeSamples(7, randomness);
    float farthest = 0.0f;
    // Starts at the resting position, so the step of the first frame is bounded too.
    glm::vec3 previous(1.0f, 2.0f, 3.0f);
    glm::vec3 firstTurn(0.0f);
    for (const glm::vec3& sample : samples) {
      const glm::vec3 offset = sample - glm::vec3(1.0f, 2.0f, 3.0f);
      // It glides between its turns: a frame moves at most two strengths times vibrato times the frame.
      EXPECT_LE(std::abs(sample.x - previous.x), 2.0f * 0.5f * 12.0f / 60.0f + 1e-5f);
      // The same bound as for x with half the strength: 2 * 0.25 * 12 / 60 = 0.1 a frame, where x
      // may move 0.2.
      EXPECT_LE(std::abs(sample.y - previous.y), 2.0f * 0.25f * 12.0f / 60.0f + 1e-5f);
      previous = sample;
      EXPECT_LE(std::abs(offset.x), 0.5f + 1e-5f);
      EXPECT_LE(std::abs(offset.y), 0.25f + 1e-5f);
      // An axis with no strength must not move at all, so this one is compared exactly.
      EXPECT_EQ(offset.z, 0.0f);
      farthest = std::max(farthest, glm::length(offset));
      // Keeps the first offset that is not zero as the direction the later ones are measured
      // against.
      if (firstTurn == glm::vec3(0.0f)) firstTurn = offset;
      // Without randomness every turn goes straight back, so the shake stays on one line.
      if (randomness == 0.0f) {
        // The cross product of two parallel vectors is zero, whichever way along the line they
        // point.
        EXPECT_LT(glm::length(glm::cross(offset, firstTurn)), 1e-5f);
      }
    }
    // The checks above are upper limits that a shake standing still would pass, so this one
    // demands a visible movement.
    EXPECT_GT(farthest, 0.1f);
    EXPECT_EQ(samples.back(), glm::vec3(1.0f, 2.0f, 3.0f));
    // A second run with the same seed must match sample by sample, without tolerance.
    EXPECT_EQ(ShakeSamples(7, randomness), samples);
  }
}

}  // namespace
}  // namespace tumble
