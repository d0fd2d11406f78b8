/*
 * Checks the seeded generator from raw bits up to ranges: repeatability, the mapping of bits to a
 * unit float, range limits, evenness and saved state. Many tests run two generators from one seed
 * and compare them draw by draw, which shows both the values and how much of the sequence a call
 * consumes. The statistical tests use fixed seeds, so they give the same verdict on each run, and
 * their tolerances span several standard errors. Changing the order or number of draws inside the
 * generator can therefore break tests here and in MathTest.
 */
#include "engine/Random.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace tumble {
namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  const std::uint32_t seeds[] = {0u, 1u, 42u, 0xFFFFFFFFu};
  for (const std::uint32_t seed : seeds) {
    SCOPED_TRACE(seed);
    Random first(seed);
    Random second(seed);
    for (int draw = 0; draw < 1000; ++draw) {
      // A fatal assertion stops at the first mismatch, since sequences that have drifted apart
      // would go on to report hundreds more.
      ASSERT_EQ(first.Next(), second.Next()) << "draw " << draw;
    }
  }

  Random reseeded(5);
  // These draws move the state on, so the comparison below proves that Reseed discards earlier
  // progress and matches a newly built generator.
  for (int draw = 0; draw < 10; ++draw) {
    reseeded.Next();
  }
  reseeded.Reseed(42);
  Random fresh(42);
  for (int draw = 0; draw < 100; ++draw) {
    ASSERT_EQ(reseeded.Next(), fresh.Next()) << "draw " << draw;
  }
}

TEST(RandomTest, DifferentSeedsGiveDifferentSequences) {
  // Neighbouring seeds are the likely collision if seeding did not mix its input.
  constexpr std::uint32_t kSeeds[] = {0u, 1u, 2u, 3u, 0x80000000u, 0xFFFFFFFFu};
  constexpr int kDraws = 8;
  std::array<std::array<std::uint32_t, kDraws>, std::size(kSeeds)> sequences{};
  for (std::size_t index = 0; index < std::size(kSeeds); ++index) {
    Random random(kSeeds[index]);
    for (int draw = 0; draw < kDraws; ++draw) {
      sequences[index][draw] = random.Next();
    }
  }
  // Compares the 15 distinct pairs position by position. That is 120 comparisons, and two
  // unrelated 32-bit values agree about once in 4.3 billion, so a single match is already
  // suspicious.
  for (std::size_t a = 0; a < std::size(kSeeds); ++a) {
    for (std::size_t b = a + 1; b < std::size(kSeeds); ++b) {
      int equalDraws = 0;
      for (int draw = 0; draw < kDraws; ++draw) {
        equalDraws += sequences[a][draw] == sequences[b][draw] ? 1 : 0;
      }
      EXPECT_EQ(equalDraws, 0) << "seeds " << kSeeds[a] << " and " << kSeeds[b];
    }
  }
}

TEST(RandomTest, RawBitsAreBalanced) {
  // Each of the 32 bits should be set in about half of the draws (standard error 0.0035 here).
  constexpr int kDraws = 20000;
  std::array<int, 32> setCounts{};
  Random random(3);
  for (int draw = 0; draw < kDraws; ++draw) {
    const std::uint32_t bits = random.Next();
    for (int bit = 0; bit < 32; ++bit) {
      setCounts[bit] += (bits >> bit) & 1u;
    }
  }
  for (int bit = 0; bit < 32; ++bit) {
    // The allowance is about seven standard errors, yet a bit that is stuck or leans noticeably
    // one way falls outside it.
    EXPECT_NEAR(static_cast<double>(setCounts[bit]) / kDraws, 0.5, 0.025) << "bit " << bit;
  }
}

TEST(RandomTest, UnitMappingCoversZeroToOneInclusive) {
  struct Case {
    const char* name;
    std::uint32_t bits;
    float expected;
  };
  // The low 9 bits are dropped and the remaining 23 are divided by 2^23 - 1 = 8388607. So 0x200
  // becomes 1 / 8388607, and 0xFFFFFE00 becomes 8388607 / 8388607, exactly 1. Dividing by 2^23
  // instead would leave 1 out of reach.
  const Case cases[] = {
      {"all zeros", 0u, 0.0f},
      {"only dropped low bits", 0x1FFu, 0.0f},
      {"all ones", 0xFFFFFFFFu, 1.0f},
      {"all kept bits, dropped bits clear", 0xFFFFFE00u, 1.0f},
      {"smallest step", 0x200u, 1.0f / 8388607.0f},
      {"top bit only", 0x80000000u, 4194304.0f / 8388607.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Random::UnitFromBits(c.bits), c.expected);
  }
  // Largest value below 1: 8388606 / 8388607.
  EXPECT_LT(Random::UnitFromBits(0xFFFFFDFFu), 1.0f);
}

TEST(RandomTest, ValueStaysInsideZeroToOne) {
  constexpr int kDraws = 50000;
  Random random(11);
  double sum = 0.0;
  int lowerHalf = 0;
  for (int draw = 0; draw < kDraws; ++draw) {
    const float value = random.Value();
    // Both ends are legal results, so callers must not rely on the value being below 1.
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    sum += value;
    lowerHalf += value < 0.5f ? 1 : 0;
  }
  // Standard error of the mean is 0.0013.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
  EXPECT_NEAR(static_cast<double>(lowerHalf) / kDraws, 0.5, 0.01);
}

TEST(RandomTest, FloatRangeStaysBetweenItsEndsInEitherOrder) {
  struct Case {
    const char* name;
    float min;
    float max;
  };
  // The tiny row spans two neighbouring floats, where rounding could easily step outside the
  // range. In the empty row the width is 0, which is why the mean check below adds a fixed 1e-6 to
  // its tolerance.
  const Case cases[] = {
      {"rising", -2.0f, 3.0f},
      {"falling", 3.3f, 0.7f},
      {"tiny", 1.0f, 1.0000001f},
      {"empty", 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float low = std::min(c.min, c.max);
    const float high = std::max(c.min, c.max);
    Random random(19);
    double sum = 0.0;
    for (int draw = 0; draw < 10000; ++draw) {
      const float value = random.Range(c.min, c.max);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
      sum += value;
    }
    EXPECT_NEAR(sum / 10000.0, (static_cast<double>(low) + high) / 2.0, (high - low) * 0.02 + 1e-6);
  }
}

TEST(RandomTest, FloatRangeIsTheUnitValueStretchedOntoTheRange) {
  // Each range value is its unit draw stretched onto the range, so the inclusive ends of Value() (see
  // UnitFromBits) carry over; Lerp's exact ends are checked in MathTest.
  Random random(23);
  Random replay(23);
  for (int draw = 0; draw < 200; ++draw) {
    const float value = random.Range(10.0f, 20.0f);
    const float unit = replay.Value();
    ASSERT_NEAR(value, 10.0f + 10.0f * unit, 1e-5f) << "draw " << draw;
  }
}

TEST(RandomTest, IntRangeExcludesMax) {
  struct Case {
    const char* name;
    int min;
    int max;
    int low;   // smallest value that may come out
    int high;  // largest
  };
  // The first argument can come out and the second cannot, in either order: (3, -3) yields -2 to
  // 3. The whole-range rows have a span of 2^32 - 1, which does not fit in an int, so the width
  // must be computed in a wider or unsigned type.
  const Case cases[] = {
      {"rising", 0, 6, 0, 5},
      {"negative", -3, 3, -3, 2},
      {"width one", 7, 8, 7, 7},
      {"falling mirrors the range", 3, -3, -2, 3},
      {"falling width one", 8, 7, 8, 8},
      {"equal ends", 5, 5, 5, 5},
      {"whole int range", kIntMin, kIntMax, kIntMin, kIntMax - 1},
      {"whole int range falling", kIntMax, kIntMin, kIntMin + 1, kIntMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Random random(29);
    for (int draw = 0; draw < 5000; ++draw) {
      const int value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.low) << "draw " << draw;
      ASSERT_LE(value, c.high) << "draw " << draw;
    }
  }
}

TEST(RandomTest, IntRangeEqualEndsDoesNotDraw) {
  Random random(31);
  Random untouched(31);
  EXPECT_EQ(random.Range(-4, -4), -4);
  // Comparing states shows that nothing was consumed, so an empty range leaves the draws that
  // follow it unchanged.
  EXPECT_EQ(random.GetState(), untouched.GetState());
}

TEST(RandomTest, IntRangeCoversEveryValueEvenly) {
  struct Case {
    const char* name;
    int min;
    int max;
    int low;
  };
  // Each row holds six values, which lets them share one counter array. In the falling row 4 is
  // included and -2 is not, so the lowest result is -1.
  const Case cases[] = {
      {"six faces", 1, 7, 1},
      {"across zero", -3, 3, -3},
      {"falling", 4, -2, -1},
  };
  constexpr int kPerValue = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<int, 6> counts{};
    Random random(37);
    for (int draw = 0; draw < 6 * kPerValue; ++draw) {
      const int index = random.Range(c.min, c.max) - c.low;
      ASSERT_GE(index, 0);
      ASSERT_LT(index, 6);
      ++counts[static_cast<std::size_t>(index)];
    }
    double chiSquare = 0.0;
    for (const int count : counts) {
      EXPECT_GT(count, 0);
      const double deviation = count - kPerValue;
      // A count of 10600 where 10000 is expected adds 600² / 10000 = 36 to the sum by itself.
      chiSquare += deviation * deviation / kPerValue;
    }
    // Five degrees of freedom: 30 is far in the tail (p about 1.5e-5), yet one face 6% too likely exceeds it.
    EXPECT_LT(chiSquare, 30.0);
  }
}

TEST(RandomTest, IntRangeHasNoModuloBias) {
  // A span of 3 * 2^30: reducing raw bits modulo it would put half of all draws in the first third.
  const int min = kIntMin;
  const int max = 1 << 30;
  // The 2^32 raw values are four blocks of 2^30. Under a plain modulo, the fourth block would wrap
  // onto the first third, giving it two blocks of the four.
  const int firstThirdEnd = kIntMin + (1 << 30);
  constexpr int kDraws = 30000;
  Random random(41);
  int firstThird = 0;
  for (int draw = 0; draw < kDraws; ++draw) {
    const int value = random.Range(min, max);
    ASSERT_LT(value, max);
    firstThird += value < firstThirdEnd ? 1 : 0;
  }
  // Standard error 0.0027.
  EXPECT_NEAR(static_cast<double>(firstThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, SavedStateReplaysTheSequence) {
  Random random(43);
  // Moves away from the freshly seeded state, so that a restore which merely reseeded would be
  // noticed.
  for (int draw = 0; draw < 17; ++draw) {
    random.Next();
  }
  const Random::State saved = random.GetState();
  std::array<float, 20> values{};
  std::array<int, 20> integers{};
  for (std::size_t draw = 0; draw < values.size(); ++draw) {
    // Float and int draws alternate, and the replay below must keep that order, because each draw
    // advances the same state.
    values[draw] = random.Range(-5.0f, 5.0f);
    integers[draw] = random.Range(0, 1000);
  }
  EXPECT_NE(random.GetState(), saved);

  random.SetState(saved);
  // The seed is irrelevant once SetState has run, which shows that the state alone determines what
  // follows.
  Random other(999);
  other.SetState(saved);
  for (std::size_t draw = 0; draw < values.size(); ++draw) {
    EXPECT_EQ(random.Range(-5.0f, 5.0f), values[draw]);
    EXPECT_EQ(random.Range(0, 1000), integers[draw]);
    EXPECT_EQ(other.Range(-5.0f, 5.0f), values[draw]);
    EXPECT_EQ(other.Range(0, 1000), integers[draw]);
  }

  // A copy must own its state: if the two shared one, the second call would return the following
  // value instead.
  Random copy = random;
  EXPECT_EQ(copy.Next(), random.Next());
}

TEST(RandomTest, AllZeroStateIsRefused) {
  // The capture must exist before SetState runs in order to catch its warning.
  LogCapture capture;
  Random random(50);
  random.SetState(Random::State{});
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  // The refused state is replaced by that of seed 0; the state from seed 50 is not kept.
  EXPECT_EQ(random.GetState(), Random(0).GetState());
  EXPECT_NE(random.Next(), 0u);
}

}  // namespace
}  // namespace tumble
