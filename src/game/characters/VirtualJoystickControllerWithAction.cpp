#include "game/characters/VirtualJoystickControllerWithAction.h"

#include "game/characters/ActionBase.h"

#include "engine/Input.h"

namespace tumble {

namespace {

// Keyboard input at or below this squared length leaves the touch in charge: an idle pad stick drifts.
constexpr float kKeyboardDeadZoneSquared = 0.01f;

float KeysAxis(const Input& input, Key positive, Key positiveArrow, Key negative, Key negativeArrow) {
  return (input.GetKey(positive) || input.GetKey(positiveArrow) ? 1.0f : 0.0f) -
         (input.GetKey(negative) || input.GetKey(negativeArrow) ? 1.0f : 0.0f);
}

}  // namespace

void VirtualJoystickControllerWithAction::OnFrameTick() {
  ActionBase* action = actionComponent.Get();
  if (action == nullptr) return;
  const Input& input = GetInput();

  const bool onButton = TouchOnButton(input);
  const bool released = !onButton && prevButtonDown && input.PointerUp();
  const bool pressed = input.GetButtonDown(Input::kButtonFire2) || input.GetKeyDown(Key::Space);
  state.action = (released || pressed) && state.move != glm::vec3(0.0f);
  if (state.action) {
    action->Act();
    prevButtonDown = false;
  }

  // The move the action was started with holds for its whole length.
  if (action->InAction()) return;

  // A touch still held after the action that consumed it re-centres at the finger.
  if (onButton) {
    state.move = glm::vec3(0.0f);
  } else {
    TouchTick(input, input.PointerDown() || (input.PointerHeld() && !prevButtonDown));
  }

  // The axes may already count these keys; adding them again only lengthens a vector that is normalised.
  const float v = input.GetAxis(Input::kAxisVertical) + KeysAxis(input, Key::W, Key::Up, Key::S, Key::Down);
  const float h = input.GetAxis(Input::kAxisHorizontal) + KeysAxis(input, Key::D, Key::Right, Key::A, Key::Left);
  if (v * v + h * h > kKeyboardDeadZoneSquared) {
    state.move = TurnedToCamera(glm::vec3(h, 0.0f, v)) * ControlIntensity;
    steeredByKeys = true;
  }
}

}  // namespace tumble
