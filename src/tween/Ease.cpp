/*
 * Maps linear progress to eased progress with one closed formula per ease, keeping no state
 * between calls. Progress at or beyond either end returns before the switch, so the formulas only
 * have to hold strictly between 0 and 1. The in-out eases use one formula for each half, and the
 * halves meet at 0.5.
 */
#include "tween/Ease.h"

#include <cmath>

namespace tumble {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;           // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

}  // namespace

float EaseValue(Ease ease, float t) {
  // Keeps the ends exact: the InElastic formula would give about -0.0005 at 0.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      const float u = 2.0f - 2.0f * t;
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - u * u * u / 2.0f;
    }
    case Ease::InBack:
      // Stays below 0 until t reaches kBack / (kBack + 1), about 0.63.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      // The sine is zero at t = 0.075, where the curve first reaches 1; at 0.15 it is at about
      // 1.35, and the power of two then damps the swing.
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic: {
      const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
      if (t < 0.5f) return -std::exp2(20.0f * t - 10.0f) * wave / 2.0f;
      return std::exp2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
    }
  }
  return t;
}

}  // namespace tumble
