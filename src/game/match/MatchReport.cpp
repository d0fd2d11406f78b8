/*
 * Sums the floor distance between successive position samples and rounds report numbers.
 */
#include "game/match/MatchReport.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>

namespace tumble {

namespace {

constexpr float kTeleportMetres = 1.5f;

}  // namespace

void MatchReport::GroundCovered::Sample(const glm::vec3& at) {
  if (seen) {
    const float step = glm::length(glm::vec2(at.x - last.x, at.z - last.z));
    if (step < kTeleportMetres) metres += step;
  }
  // Kept after a teleport too, so the next step is measured from the landing point.
  last = at;
  seen = true;
}

double MatchReport::Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

}  // namespace tumble
