#pragma once

#include <string_view>

namespace tumble {

class Engine;

inline constexpr std::string_view kMoversPlaygroundSceneName = "MoversPlayground";

/// Registers a sandbox of the simple movers: a walled floor on the board layer, a file of chicks behind a
/// lead that a tap or click sends across the floor (keys 1, 2, 3 choose a straight, a burst or a drifting
/// lead, as the label at the top says), and a drifting cart going round the floor on waypoints.
void RegisterMoversPlayground(Engine& engine);

}  // namespace tumble
