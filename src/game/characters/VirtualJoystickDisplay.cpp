/*
 * Redraws the joystick picture on each late tick from the controller's centre and move.
 * AttachController has to run first with a joystick, because it looks up the canvas and measures
 * the knob's travel; until then the late tick returns at once. The centre is converted from screen
 * pixels to canvas units, while the move supplies only a direction.
 */
#include "game/characters/VirtualJoystickDisplay.h"

#include "game/characters/VirtualJoystickController.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "widgets/Canvas.h"
#include "widgets/RectTransform.h"

namespace tumble {

namespace {

constexpr float kKnobTravel = 0.2f;  // of the display's width

}  // namespace

void VirtualJoystickDisplay::AttachController(VirtualJoystickController* joystick) {
  controller = joystick;
  if (joystick == nullptr) return;
  if (!canvas) canvas = Object().GetComponentInParent<Canvas>();
  RectTransform* base = GetComponent<RectTransform>();
  const Canvas* area = canvas.Get();
  if (base == nullptr || area == nullptr) {
    // The controller stays bound after this return, so the late tick still hides the hint.
    Log::Warning("Joystick display '{}' needs a rectangle on its object and a canvas; it will not move",
                 Object().Name());
    return;
  }
  if (!carrot) Log::Warning("Joystick display '{}' has no knob to show the direction", Object().Name());
  const glm::vec2 screen(GetInput().ScreenSize());
  // A centre 300 px up a 1000 px screen lands at 240 on a canvas 800 units high. The late tick
  // sets both axes.
  base->anchoredPosition.y = area->Size().y * joystick->GetOriginPoint().y / screen.y;
  // Measured only here, so a later change of the display's width needs another attach.
  size = base->Width() * kKnobTravel;
}

void VirtualJoystickDisplay::HideHint() {
  if (RectTransform* hint = DragToMove.Get()) hint->Object().SetActive(false);
}

void VirtualJoystickDisplay::OnLateTick() {
  const VirtualJoystickController* joystick = controller.Get();
  if (joystick == nullptr) return;
  const Input& input = GetInput();
  // The hint is for a player who has not found the joystick yet, and none for one who steers with keys.
  if (input.PointerDown() || joystick->SteeredByKeys()) HideHint();

  RectTransform* base = GetComponent<RectTransform>();
  const Canvas* area = canvas.Get();
  if (base != nullptr && area != nullptr) {
    const glm::vec3 centre = joystick->GetOriginPoint();
    base->anchoredPosition = area->Size() * glm::vec2(centre.x, centre.y) / glm::vec2(input.ScreenSize());
  }
  if (RectTransform* knob = carrot.Get()) {
    // Normalising takes `ControlIntensity` out, so the knob goes to the full radius for any real
    // move.
    const glm::vec3 m = Normalize(joystick->state.move);
    knob->SetLocalPosition(glm::vec2(m.x, m.z) * size);
  }
}

}  // namespace tumble
