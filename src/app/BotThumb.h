#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tumble {

class Button;
class Input;
class SceneObject;

/// A bot's thumb on the touch screen, as a player's would be: it taps buttons (down one poll, up the next)
/// and steers by the floating joystick (down at an anchor, dragged toward a world direction, lifted to
/// dash). The bots of both matches drive their characters through it.
class BotThumb {
public:
  /// Lets go of everything it held, as when a new scene starts.
  void Reset() {
    holding = false;
    tapping = false;
  }

  /// Presses `button`'s middle on one call and lets go on the next; whether the press is down after it.
  bool Tap(Input& input, const Button& button);
  bool Tapping() const { return tapping; }

  /// Puts the thumb down at `anchor` (pixels) if it is up, else drags it `drag` pixels from there toward the
  /// screen direction that the joystick (turned by `rig`'s heading) reads as `world`. With `dash`, and no
  /// dash within `cooldown` seconds of `seconds`, it lifts at the end of the drag instead: a dash.
  void Steer(Input& input, const glm::vec3& world, const SceneObject* rig, glm::vec2 anchor, float drag, bool dash,
             double seconds, double cooldown);
  /// Lifts the thumb at `anchor` if it is down.
  void Lift(Input& input, glm::vec2 anchor);
  bool Holding() const { return holding; }

private:
  bool tapping = false;
  bool holding = false;
  double nextDash = 0.0;
  glm::vec2 screenDirection{0.0f, 1.0f};
};

}  // namespace tumble
