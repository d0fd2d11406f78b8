#pragma once

#include <glm/vec3.hpp>

#include <string_view>

namespace tumble {

class Engine;
class Resources;

/// The soccer match's scene name, as the match manager reloads it.
inline constexpr std::string_view kSoccerSceneName = "GameplaySceneSoccerMode";

/// Where the ball is put for each kick-off: over the centre spot, dropped onto it.
inline constexpr glm::vec3 kSoccerBallSpot{0.0f, 0.5f, 0.0f};

/// The camera's look down at the pitch, degrees: a three-quarter view from above.
inline constexpr float kSoccerCameraPitch = 55.0f;

/// Three a side: the player and two team-mates in red, three computer players in blue.
inline constexpr int kSoccerTeamSize = 3;

/// Registers the soccer templates: the catalogue's characters and balls, and the kick-off effect.
void RegisterSoccerTemplates(Resources& resources);

/// Registers the soccer match "GameplaySceneSoccerMode": the pitch with its goals, the ball, the camera rig,
/// both teams at their kick-off spots (the player's slot filled by the manager with the chosen character),
/// the player's joystick, the catalogue with its unlock conditions, the save data, the effects and ad
/// managers, the match manager and its interface. RegisterSoccerTemplates must come first.
void RegisterSoccerScene(Engine& engine);

/// Registers the soccer match again as a demonstration run (VideoTestMode): 120 s, the read-outs hidden,
/// the player's character changing every 20 s. Every later load of the scene is one.
void RegisterSoccerVideoTest(Engine& engine);

}  // namespace tumble
