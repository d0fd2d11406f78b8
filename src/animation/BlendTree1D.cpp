/*
 * Keeps clips sorted along one parameter and splits the weight between the two neighbours of a
 * value; `thresholds` and `clips` run in parallel, so an insert must hit the same position in
 * both.
 */
#include "animation/BlendTree1D.h"

#include "animation/AnimationClip.h"

#include "engine/Log.h"

#include <algorithm>

namespace tumble {

BlendTree1D& BlendTree1D::Add(float threshold, std::shared_ptr<const AnimationClip> clip) {
  if (clip == nullptr) {
    Log::Warning("Blend tree on '{}': no clip at threshold {}; ignored", parameter, threshold);
    return *this;
  }
  const auto at = std::upper_bound(thresholds.begin(), thresholds.end(), threshold);
  // Computed before the insert, which may invalidate `at`.
  const auto index = at - thresholds.begin();
  thresholds.insert(at, threshold);
  clips.insert(clips.begin() + index, std::move(clip));
  return *this;
}

void BlendTree1D::Weights(float value, std::span<float> out) const {
  std::fill(out.begin(), out.end(), 0.0f);
  const std::size_t count = std::min(thresholds.size(), out.size());
  if (count == 0) return;
  if (value <= thresholds.front()) {
    out[0] = 1.0f;
    return;
  }
  if (value >= thresholds[count - 1]) {
    out[count - 1] = 1.0f;
    return;
  }
  for (std::size_t i = 1; i < count; ++i) {
    // Stops at the first threshold not below the value. With thresholds 0, 2, 6 and value 3, t is
    // (3 - 2) / 4 and the weights are 0, 0.75, 0.25.
    if (value > thresholds[i]) continue;
    const float span = thresholds[i] - thresholds[i - 1];
    const float t = span > 0.0f ? (value - thresholds[i - 1]) / span : 1.0f;
    out[i - 1] = 1.0f - t;
    out[i] = t;
    return;
  }
}

}  // namespace tumble
