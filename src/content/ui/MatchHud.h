#pragma once

#include <glm/vec2.hpp>

#include <string_view>

namespace tumble {

class CountDownDisplay;
class CountDownDisplayWithImages;
class RenderSystem;
class Scene;
class SceneObject;
class VirtualJoystickDisplay;

// The pieces of a match's interface both matches show alike. `render` owns the art; none (headless tests)
// gives plain rectangles.

/// The floating joystick under the finger, with its "Drag to move" hint, placed from the bottom-left corner
/// of `parent` (which fills the canvas).
VirtualJoystickDisplay& BuildJoystickDisplay(Scene& scene, SceneObject& parent, RenderSystem* render);
/// The start countdown on `canvas`: 3, 2, 1 in coloured discs where the clock will be, and a finger that
/// shows how to drag the joystick.
CountDownDisplayWithImages& BuildStartCountdown(Scene& scene, SceneObject& canvas, RenderSystem* render);
/// The match clock: whole seconds on a dark pill of `size` at the top of `canvas`, showing `start` until
/// the match sets it.
CountDownDisplay& BuildMatchClock(Scene& scene, SceneObject& canvas, RenderSystem* render, glm::vec2 size,
                                  std::string_view start);

}  // namespace tumble
