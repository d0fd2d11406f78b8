#pragma once

#include <glm/vec3.hpp>

namespace tumble {

/// A half-line in the world: points origin + t · direction for t >= 0, t in metres.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length

  glm::vec3 PointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace tumble
