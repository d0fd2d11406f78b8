#pragma once

#include <glm/vec2.hpp>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tumble {

class AnimationClip;

/// Clips placed at points of a plane of two float parameters, weighed by freeform gradient bands
/// (cartesian): each point's influence is the smallest, over every other point, of how far the value still
/// lies on its side of the band between them (1 at the point, 0 at or past the other one), then normalised.
/// So a value on a point gives that clip alone, a value between two points blends just those two, and the
/// weights always sum to 1.
class BlendTree2D {
public:
  BlendTree2D(std::string parameterX, std::string parameterY)
      : parameterNameX(std::move(parameterX)), parameterNameY(std::move(parameterY)) {}

  /// Places `clip` at `point` (x, y parameter values). A null clip is refused with a warning.
  BlendTree2D& Add(const glm::vec2& point, std::shared_ptr<const AnimationClip> clip);

  const std::string& ParameterX() const { return parameterNameX; }
  const std::string& ParameterY() const { return parameterNameY; }
  std::size_t Count() const { return points.size(); }
  const glm::vec2& Point(std::size_t index) const { return points[index]; }
  const std::shared_ptr<const AnimationClip>& Clip(std::size_t index) const { return clips[index]; }

  /// Weights of the entries for the value (x, y) into `out` (sized Count(); extra slots get 0).
  void Weights(const glm::vec2& value, std::span<float> out) const;

private:
  std::string parameterNameX;
  std::string parameterNameY;
  std::vector<glm::vec2> points;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
};

}  // namespace tumble
