#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace tumble {

class Button;
class JoinedPlayersView;
class RenderSystem;
class Scene;
class SceneObject;

/// Builds a start page's row of four places for local players (a JoinedPlayersView) centred at `position`
/// on `page`, `height` units tall, each place tinted with `colours` (linear RGB, P1 first) once taken. Since a pad's south
/// button joins players there, the page's `play` button is pressed by "Start" (Enter, a pad's start
/// button) instead of "Submit", with a pad picture beside it while a pad is connected. `render` owns the
/// art; none (headless tests) gives plain rectangles.
JoinedPlayersView& BuildJoinRow(Scene& scene, SceneObject& page, RenderSystem* render, glm::vec2 position,
                                float height, const std::array<glm::vec3, 4>& colours, Button& play);

}  // namespace tumble
