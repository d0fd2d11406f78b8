/*
 * Turns the primary pointer into `state.move` once per frame tick. The button test comes first, so
 * a press that lands on a widget neither moves the centre nor steers. Otherwise a press sets the
 * centre, and later held frames measure the drag from it, which TurnedToCamera reduces to a unit
 * vector before `ControlIntensity` scales it.
 */
#include "game/characters/VirtualJoystickController.h"

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "widgets/WidgetSystem.h"

#include <glm/gtc/quaternion.hpp>

namespace tumble {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
constexpr float kRestingHeight = 0.3f;  // of the screen height, where the thumb rests

}  // namespace

void VirtualJoystickController::OnEnable() { widgets = WidgetSystem::Of(GetEngine()); }

void VirtualJoystickController::OnFirstActivation() {
  const glm::vec2 screen(GetInput().ScreenSize());
  orignPoint = glm::vec3(screen.x * 0.5f, screen.y * kRestingHeight, 0.0f);
}

void VirtualJoystickController::OnFrameTick() {
  const Input& input = GetInput();
  if (TouchOnButton(input)) {
    state.move = glm::vec3(0.0f);
    return;
  }
  TouchTick(input, input.PointerDown());
}

bool VirtualJoystickController::TouchOnButton(const Input& input) {
  // The answer is settled in the press frame and kept while the pointer is held and in the release
  // frame, so sliding on or off a button midway changes nothing.
  if (input.PointerDown()) {
    const WidgetSystem* system = widgets.Get();
    touchOnButton = system != nullptr && system->ButtonAt(input.PointerPosition()) != nullptr;
  } else if (!input.PointerHeld() && !input.PointerUp()) {
    touchOnButton = false;  // the frame after the release
  }
  return touchOnButton;
}

void VirtualJoystickController::TouchTick(const Input& input, bool recentre) {
  const glm::vec2 pointer = input.PointerPosition();
  if (recentre) {
    orignPoint = glm::vec3(pointer.x, pointer.y, 0.0f);
    prevButtonDown = true;
  } else if (input.PointerHeld()) {
    // Screen y becomes world z: centre (100, 200) and pointer (130, 240) give (30, 0, 40), which
    // normalises to (0.6, 0, 0.8).
    dir = glm::vec3(pointer.x - orignPoint.x, 0.0f, pointer.y - orignPoint.y);
    state.move = TurnedToCamera(dir) * ControlIntensity;
    prevButtonDown = true;
  } else {
    state.move = glm::vec3(0.0f);
  }
}

glm::vec3 VirtualJoystickController::TurnedToCamera(const glm::vec3& direction) const {
  const glm::vec3 d = Normalize(direction);
  const SceneObject* rig = CamContainer.Get();
  if (rig == nullptr || d == glm::vec3(0.0f)) return d;
  // The rig's forward keeps whatever tilt the rig has; rigs are level in the game's scenes.
  const float degrees = SignedAngle(kWorldForward, d, kWorldUp);
  // An upward drag measures 0 degrees and yields the rig's forward itself; other drags turn that
  // forward about world up.
  return glm::angleAxis(glm::radians(degrees), kWorldUp) * rig->Forward();
}

}  // namespace tumble
