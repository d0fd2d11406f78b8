#include "engine/Random.h"

#include "engine/Log.h"
#include "engine/Math.h"

#include <bit>

namespace tumble {

namespace {

constexpr std::uint32_t kUnitBits = 23;
// Division, not a reciprocal multiply, so the all-ones input lands on exactly 1.
constexpr float kUnitDivisor = static_cast<float>((1u << kUnitBits) - 1u);

std::uint64_t SplitMix64(std::uint64_t& counter) {
  counter += 0x9E3779B97F4A7C15ull;
  std::uint64_t mixed = counter;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
  return mixed ^ (mixed >> 31);
}

bool IsZero(const Random::State& state) {
  return state.words[0] == 0 && state.words[1] == 0 && state.words[2] == 0 && state.words[3] == 0;
}

// A uniform offset in [0, span) for span > 0: the high word of a 64-bit product, redrawing the few low
// words that would make some offsets one count more likely than others.
std::uint32_t Offset(Random& random, std::uint32_t span) {
  std::uint64_t product = static_cast<std::uint64_t>(random.Next()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;  // 2^32 mod span
    while (low < threshold) {
      product = static_cast<std::uint64_t>(random.Next()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace

Random::Random(std::uint32_t seed) { Reseed(seed); }

void Random::Reseed(std::uint32_t seed) {
  std::uint64_t counter = seed;
  const std::uint64_t first = SplitMix64(counter);
  const std::uint64_t second = SplitMix64(counter);
  state.words = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first >> 32),
                 static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(second >> 32)};
  if (IsZero(state)) {
    state.words[0] = 1;
  }
}

std::uint32_t Random::Next() {
  auto& s = state.words;
  const std::uint32_t result = std::rotl(s[1] * 5u, 7) * 9u;
  const std::uint32_t shifted = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= shifted;
  s[3] = std::rotl(s[3], 11);
  return result;
}

float Random::Value() { return UnitFromBits(Next()); }

float Random::Range(float min, float max) { return Lerp(min, max, Value()); }

int Random::Range(int min, int max) {
  if (min == max) {
    return min;
  }
  // Unsigned arithmetic: the span of [INT_MIN, INT_MAX) still fits, and wrapping back to int is defined.
  const auto low = static_cast<std::uint32_t>(min);
  const auto high = static_cast<std::uint32_t>(max);
  if (min < max) {
    return static_cast<int>(low + Offset(*this, high - low));
  }
  return static_cast<int>(low - Offset(*this, low - high));
}

void Random::SetState(const State& saved) {
  if (IsZero(saved)) {
    Log::Warning("Random: refusing an all-zero generator state; restarting from seed 0");
    Reseed(0);
    return;
  }
  state = saved;
}

float Random::UnitFromBits(std::uint32_t bits) {
  return static_cast<float>(bits >> (32u - kUnitBits)) / kUnitDivisor;
}

}  // namespace tumble
