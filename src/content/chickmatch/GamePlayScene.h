#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string_view>

namespace tumble {

class Engine;

/// The chick match's scene name, as the result view reloads it.
inline constexpr std::string_view kGamePlaySceneName = "GamePlayScene";

/// The middle of the arena's floor, over the match's stage area (x −16..9, z −12..25).
inline constexpr glm::vec3 kGamePlayArenaCentre{-3.5f, 0.0f, 6.5f};
/// The floor inside the walls, metres along x and z: the stage area with 2 m to spare on each side.
inline constexpr glm::vec2 kGamePlayArenaSize{29.0f, 41.0f};

/// Registers the chick match: the arena (a floor over the match's stage area on the board layer, low walls
/// around it), the camera rig, the player's joystick, the bull, the match manager and its start control.
/// The templates it uses must be registered first (RegisterContent does both).
void RegisterGamePlayScene(Engine& engine);

}  // namespace tumble
