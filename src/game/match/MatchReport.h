#pragma once

#include "engine/Component.h"

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace tumble {

/// Watches its scene's match and sums it up as one JSON object for `--report`. Each match type has its
/// own; the match manager says which (LevelManager::AddMatchReport) and the program writes it out.
class MatchReport : public Component {
public:
  /// Seed of the run, written into the report.
  std::uint32_t seed = 0;

  /// True once the match reached its end.
  virtual bool MatchOver() const = 0;
  virtual nlohmann::json Report() const = 0;

protected:
  /// Ground a character covers on the floor, sampled once a frame; a jump of more than 1.5 m within a
  /// frame is a teleport (a respawn, a kick-off), not ground covered.
  struct GroundCovered {
    double metres = 0.0;
    glm::vec3 last{0.0f};
    bool seen = false;  // `last` holds a position

    void Sample(const glm::vec3& at);
    /// Out of sight (hidden): the next sample starts afresh.
    void Lose() { seen = false; }
  };

  /// `value` rounded to `decimals` places, so that the report reads 5.02 rather than 5.0200000000000005.
  static double Rounded(double value, int decimals);
};

}  // namespace tumble
