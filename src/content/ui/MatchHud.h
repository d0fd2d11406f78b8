#pragma once

#include <glm/vec2.hpp>

#include <string_view>

namespace tumble {

class CountDownDisplay;
class CountDownDisplayWithImages;
class Image;
class RectTransform;
class RenderSystem;
class Scene;
class SceneObject;
class VirtualJoystickDisplay;

// The pieces of a match's interface both matches show alike. `render` owns the art; none (headless tests)
// gives plain rectangles.

/// The floating joystick under the finger, with its "Drag to move" hint, placed from the bottom-left corner
/// of `parent` (which fills the canvas).
VirtualJoystickDisplay& BuildJoystickDisplay(Scene& scene, SceneObject& parent, RenderSystem* render);
/// The parts of a finger hint: the joystick area it drags, the touch mark on it and the finger, scaled by
/// the box that holds it. The mark and the finger start transparent.
struct FingerHintPicture {
  RectTransform& control;
  Image& touched;
  RectTransform& fingerBox;
  Image& finger;
};
/// Where the start countdown's finger hint presses before it drags 300 units up, from the bottom middle:
/// below the thumb's resting place (30 % up the screen), so that the drag ends short of the numerals at the
/// top.
inline constexpr glm::vec2 kFingerHintStart{0.0f, 110.0f};
/// A finger hint's joystick area at `position` from the bottom middle of `parent` (which fills the canvas).
FingerHintPicture BuildFingerHintPicture(Scene& scene, SceneObject& parent, RenderSystem* render,
                                         glm::vec2 position);
/// The start countdown on `canvas`: 3, 2, 1 in coloured discs where the clock will be, and a finger that
/// shows how to drag the joystick.
CountDownDisplayWithImages& BuildStartCountdown(Scene& scene, SceneObject& canvas, RenderSystem* render);
/// The match clock: whole seconds on a dark pill of `size` at the top of `canvas`, showing `start` until
/// the match sets it.
CountDownDisplay& BuildMatchClock(Scene& scene, SceneObject& canvas, RenderSystem* render, glm::vec2 size,
                                  std::string_view start);

}  // namespace tumble
