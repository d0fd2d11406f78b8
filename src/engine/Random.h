#pragma once

#include <array>
#include <cstdint>

namespace tumble {

/// Deterministic pseudo-random source (xoshiro128**, seeded through splitmix64). The same seed gives the
/// same sequence on every run and platform; it never reads the clock or the system's entropy. Copying a
/// Random forks the sequence. Not for anything that needs to be unpredictable.
class Random {
public:
  /// Everything the generator remembers; save it and hand it back to SetState to replay from that point.
  struct State {
    std::array<std::uint32_t, 4> words{};

    bool operator==(const State&) const = default;
  };

  /// A generator at the start of the sequence of `seed`; every seed, including 0, is valid.
  explicit Random(std::uint32_t seed);

  /// Restarts at the beginning of the sequence of `seed`.
  void Reseed(std::uint32_t seed);

  /// The next raw 32 bits; every other draw is built from these.
  std::uint32_t Next();
  /// Uniform in [0, 1], both ends included: UnitFromBits(Next()).
  float Value();
  /// Uniform between `min` and `max`, both included: Lerp(min, max, Value()), so the ends are hit exactly
  /// when Value() is 0 or 1. `min` may be above `max`.
  float Range(float min, float max);
  /// Uniform integer, without modulo bias. min < max: in [min, max). min > max: in (max, min], i.e. the
  /// mirror image, max excluded again. min == max: min, without drawing.
  int Range(int min, int max);

  /// A copy of the current state; the draws after it can be replayed with SetState.
  State GetState() const { return state; }
  /// Continues from `saved`. The all-zero state (which GetState never returns) would repeat zeros forever,
  /// so it is refused with a warning and replaced by the state of seed 0.
  void SetState(const State& saved);

  /// The mapping Value() applies: the top 23 bits over 2^23 - 1, so 0 maps to 0 and all ones to 1.
  static float UnitFromBits(std::uint32_t bits);

private:
  State state{};
};

}  // namespace tumble
