#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tumble {

/// The two teams' colours, linear RGB: the shirts, the tint of the goal each defends, and the score.
inline constexpr glm::vec3 kRedTeamColour{0.86f, 0.10f, 0.10f};
inline constexpr glm::vec3 kBlueTeamColour{0.10f, 0.30f, 0.92f};

/// The same as interface colours (sRGB-ish, for text on the canvas).
inline constexpr glm::vec4 kRedTeamInterface{1.0f, 0.33f, 0.30f, 1.0f};
inline constexpr glm::vec4 kBlueTeamInterface{0.35f, 0.62f, 1.0f, 1.0f};

}  // namespace tumble
