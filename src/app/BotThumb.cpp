/*
 * Turns a bot's taps and steering into pointer events, at most one per call. Tap and Steer are
 * called poll after poll, and two separate flags, tapping and holding, remember whether the last
 * call left the pointer down.
 */
#include "app/BotThumb.h"

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "widgets/Button.h"
#include "widgets/RectTransform.h"

#include <cmath>

namespace tumble {

bool BotThumb::Tap(Input& input, const Button& button) {
  const RectTransform* rect = button.GetComponent<RectTransform>();
  // Without a rectangle there is nowhere to press, so the state is reported unchanged.
  if (rect == nullptr) return tapping;
  const ScreenRect area = rect->PixelRect();
  const glm::vec2 centre{area.x + 0.5f * area.width, area.y + 0.5f * area.height};
  if (tapping) {
    input.PointerReleased(centre);
  } else {
    input.PointerPressed(centre);
  }
  tapping = !tapping;
  return tapping;
}

void BotThumb::Steer(Input& input, const glm::vec3& world, const SceneObject* rig, glm::vec2 anchor, float drag,
                     bool dash, double seconds, double cooldown) {
  // The joystick turns screen directions by the camera rig's heading; undo that turn.
  float rigYaw = 0.0f;
  if (rig != nullptr) {
    const glm::vec3 forward = rig->Forward();
    rigYaw = std::atan2(forward.x, forward.z);
  }
  const float c = std::cos(-rigYaw);
  const float s = std::sin(-rigYaw);
  screenDirection = Normalize(glm::vec2(c * world.x + s * world.z, -s * world.x + c * world.z));

  // The first call only puts the thumb down; dragging or dashing starts with the next. After a
  // dash the thumb is up, so the following call presses at the anchor again.
  if (!holding) {
    input.PointerPressed(anchor);
    holding = true;
  } else if (dash && seconds >= nextDash) {
    input.PointerReleased(anchor + drag * screenDirection);  // lifting after a drag dashes
    holding = false;
    nextDash = seconds + cooldown;
  } else {
    // With the anchor at (200, 300), a drag of 100 and the direction (0, 1), the pointer goes to
    // (200, 400).
    input.PointerMoved(anchor + drag * screenDirection);
  }
}

void BotThumb::Lift(Input& input, glm::vec2 anchor) {
  if (holding) input.PointerReleased(anchor);
  holding = false;
}

}  // namespace tumble
