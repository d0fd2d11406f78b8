/*
 * Weighs clips placed on a plane by comparing each point with the others and normalising the
 * results; `points` and `clips` run in parallel.
 */
#include "animation/BlendTree2D.h"

#include "animation/AnimationClip.h"

#include "engine/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tumble {

BlendTree2D& BlendTree2D::Add(const glm::vec2& point, std::shared_ptr<const AnimationClip> clip) {
  if (clip == nullptr) {
    Log::Warning("Blend tree on '{}'/'{}': no clip at ({}, {}); ignored", parameterNameX, parameterNameY, point.x,
                 point.y);
    return *this;
  }
  points.push_back(point);
  clips.push_back(std::move(clip));
  return *this;
}

void BlendTree2D::Weights(const glm::vec2& value, std::span<float> out) const {
  std::fill(out.begin(), out.end(), 0.0f);
  const std::size_t count = std::min(points.size(), out.size());
  if (count == 0) return;
  float total = 0.0f;
  std::size_t nearest = 0;
  // Squared distances are enough here, as they are only compared.
  float nearestDistance = glm::dot(value - points[0], value - points[0]);
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec2 toValue = value - points[i];
    const float distance = glm::dot(toValue, toValue);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = i;
    }
    float influence = 1.0f;
    for (std::size_t j = 0; j < count && influence > 0.0f; ++j) {
      if (j == i) continue;
      const glm::vec2 edge = points[j] - points[i];
      const float edgeLength = glm::dot(edge, edge);
      if (edgeLength <= 0.0f) continue;  // two clips on one point share its weight
      // The projection onto the edge, as a share of its length. For points (0, 0) and (2, 0) and
      // value (0.5, 0), the first gets 1 - 1/4 = 0.75 and the second 0.25. Starting from 1 caps
      // values lying behind the point.
      influence = std::min(influence, 1.0f - glm::dot(toValue, edge) / edgeLength);
    }
    out[i] = std::max(influence, 0.0f);
    total += out[i];
  }
  // With no influence left, dividing would fail, so the nearest point takes all; on a tie the
  // lower index wins.
  if (total <= 1e-6f) {
    std::fill(out.begin(), out.end(), 0.0f);
    out[nearest] = 1.0f;
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] /= total;
}

}  // namespace tumble
