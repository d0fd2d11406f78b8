#pragma once

namespace tumble {

/// Shape of a tween's progress over its duration. A tween without an explicit ease uses OutQuad.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
};

/// The ease used when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress `t`; `t` is clamped to [0, 1], and every ease maps 0 to 0 and 1 to
/// 1 exactly. Back and elastic eases overshoot in between (below 0 or above 1).
float EaseValue(Ease ease, float t);

}  // namespace tumble
