#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tumble {

class AnimationClip;

/// Clips placed along one float parameter. The value weighs the two neighbouring thresholds linearly;
/// beyond the first or last threshold that clip alone plays.
class BlendTree1D {
public:
  explicit BlendTree1D(std::string parameterName) : parameter(std::move(parameterName)) {}

  /// Places `clip` at `threshold`; entries stay sorted by threshold (equal ones keep their order). A null
  /// clip is refused with a warning.
  BlendTree1D& Add(float threshold, std::shared_ptr<const AnimationClip> clip);

  const std::string& Parameter() const { return parameter; }
  std::size_t Count() const { return thresholds.size(); }
  float Threshold(std::size_t index) const { return thresholds[index]; }
  const std::shared_ptr<const AnimationClip>& Clip(std::size_t index) const { return clips[index]; }

  /// Weights of the entries for `value` into `out` (sized Count(); extra slots get 0); they sum to 1.
  void Weights(float value, std::span<float> out) const;

private:
  std::string parameter;
  std::vector<float> thresholds;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
};

}  // namespace tumble
