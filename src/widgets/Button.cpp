/*
 * Polls pointer and submit input each frame tick and turns it into clicks: a press is remembered
 * and tints the target graphic, and the release undoes both before the click is raised.
 */
#include "widgets/Button.h"

#include "widgets/Graphic.h"
#include "widgets/RectTransform.h"
#include "widgets/WidgetSystem.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"

namespace tumble {

void Button::Click() {
  if (!IsActiveAndEnabled() || !interactable) return;
  Clicked.Raise();
}

void Button::OnEnable() { widgets = WidgetSystem::Of(GetEngine()); }

void Button::OnFrameTick() {
  const Input& input = GetInput();
  if (clickOnSubmit && input.GetButtonDown(Input::kButtonSubmit)) {
    Click();
    return;
  }
  const RectTransform* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  if (input.PointerDown()) {
    const WidgetSystem* system = widgets.Get();
    const bool onTop = system != nullptr ? system->ButtonAt(input.PointerPosition()) == this
                                         : rect->ContainsScreenPoint(input.PointerPosition());
    if (interactable && onTop) SetPressed(true);
  }
  if (input.PointerUp() && pressed) {
    const bool inside = rect->ContainsScreenPoint(input.PointerPosition());
    // Cleared before Click, so a handler already sees IsPressed false and the target in its rest
    // colour.
    SetPressed(false);
    if (inside) Click();
  }
}

void Button::OnDisable() { SetPressed(false); }

void Button::SetPressed(bool value) {
  if (pressed == value) return;
  pressed = value;
  Graphic* target = targetGraphic.Get();
  if (target == nullptr) return;
  if (value) {
    // Saved afresh at each press; the early return above keeps a repeated press from saving the
    // tinted colour.
    restColour = target->colour;
    target->colour = restColour * pressedTint;
  } else {
    target->colour = restColour;
  }
}

}  // namespace tumble
